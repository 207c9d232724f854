// JSON texts and the declared field readers: parsing (with the nesting limit), writing and
// reading back, copying, and reading the tree into a record of every member kind, leniently, with
// a problem list and strictly, and member by member by name.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/codec/Fields.h"
#include "platform/codec/Json.h"

namespace fuzzrec {
enum class Kind { A, B };
struct Inner {
  int a = 0;
  std::string s;
  std::vector<float> fs;
};
GAME_FIELDS(Inner, a, s, fs)
struct Row {
  bool flag = false;
  int small = 0;
  int64_t big = 0;
  uint64_t huge = 0;
  uint8_t byte = 0;
  Kind kind = Kind::A;
  float f = 0;
  double d = 0;
  std::string id;
  std::optional<std::string> note;
  platform::Json raw;
  std::vector<int> ints;
  std::vector<bool> bools;
  std::map<std::string, Inner> inners;
  std::vector<std::vector<std::string>> grid;
  Inner inner;
};
GAME_FIELDS(Row, flag, small, big, huge, byte, kind, f, d, id, note, raw, ints, bools, inners, grid, inner)
}  // namespace fuzzrec

namespace codec = platform::codec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  auto parsed = codec::tryParseJson(fuzz::text(data, size));
  if (!parsed) return 0;
  platform::Json copy = *parsed;
  std::string written = codec::dumpJson(copy);
  // The parser takes only well-formed UTF-8 and finite numbers, so what it read writes and reads
  // back the same.
  auto again = codec::tryParseJson(written);
  if (!again || *again != copy) fuzz::fail("written JSON does not read back the same: " + written.substr(0, 200));
  codec::dumpJson(*parsed, 2);
  codec::jsonKindName(*parsed);

  std::vector<std::string> problems;
  codec::ReadOptions collect;
  collect.problems = &problems;
  auto row = codec::fromJson<fuzzrec::Row>(*parsed, collect);
  codec::toJsonText(row);
  for (bool strict : {false, true}) {
    codec::ReadOptions o;
    o.strict = strict;
    try {
      codec::fromJson<fuzzrec::Row>(*parsed, o);
    } catch (const codec::FieldError&) {
    }
  }
  if (parsed->is_object()) {
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
      fuzzrec::Row r;
      try {
        codec::setFieldFromJson(r, it.key(), it.value());
      } catch (const codec::FieldError&) {
      }
      codec::getIntField(r, it.key());
      codec::getStringField(r, it.key());
      int one = 0;
      codec::readValueChecked(it.value(), one);
    }
  }
  return 0;
}
