#include "framework/ui/ObjExtentions.h"

#include "framework/audio/mgrLanguage.h"

std::string ObjExtentions::Lang(const std::string& id) { return mgrLanguage::get(id); }
