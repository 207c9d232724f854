/*
 * Passes a given texture to the loader bound as "canvas".
 */
#include "channel/screens/CustomMaskLoader.h"

#include "platform/assets/Asset.h"
#include "platform/ui/GBasic.h"

void CustomMaskLoader::getExportNodeNames() { canvas = ExportViewTool::bindRequired<platform::ui::GLoader>(*this, "canvas"); }

void CustomMaskLoader::setTexture(const std::shared_ptr<platform::Texture2D>& texture) {
  // A call before binding is dropped, not kept for later.
  if (canvas) canvas->setTexture(texture);
}
