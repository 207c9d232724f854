/*
 * Logs failed by-name reads out of line, for the templates in the header.
 */
#include "platform/codec/Fields.h"

namespace platform::codec {

void logFieldValueError(const std::string& reason) { log::error("getFieldValue error:" + reason); }

}  // namespace platform::codec
