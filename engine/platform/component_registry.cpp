/*
 * Turns JSON values into the C++ values of fields, with error text that says what was expected and
 * what was found, and keeps the table of component types by name. The field lists built in the
 * header call the Read functions through their traits; the vector readers share one number loop,
 * and that loop and the error texts lean on the same float reader and value description. A reader
 * that returns false has set the error and left the caller's value as it was. Registration ends in
 * Store, and lookups by name or by C++ type find a type only after that.
 */
#include "engine/platform/component_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Color: return "color";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "object-ref";
    case FieldKind::Asset: return "asset";
    case FieldKind::List: return "list";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch, a
  // compiler can warn when a new kind has no name here.
  return "?";
}

namespace fields {

std::string Describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      std::string s = value.get<std::string>();
      // Long strings would drown the message; the start is enough to find the line. The cut
      // backs up to the start of a character, so the message stays UTF-8.
      if (s.size() > 40) {
        // 37 bytes plus the three dots make 40, the longest text that is left uncut. A byte of the
        // form 10xxxxxx continues a character, so a three-byte character occupying bytes 36 to 38
        // moves the cut back to 36.
        size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s = s.substr(0, cut) + "...";
      }
      return "\"" + s + "\"";
    }
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return value.dump();
    // Covers the library's remaining value types, binary and discarded.
    default: return "an unreadable value";
  }
}

bool ReadBool(const nlohmann::json& j, bool& out, std::string& error) {
  if (!j.is_boolean()) {
    error = "expected true or false, got " + Describe(j);
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool ReadInt(const nlohmann::json& j, int& out, std::string& error) {
  if (!j.is_number()) {
    error = "expected a whole number, got " + Describe(j);
    return false;
  }
  // A whole number written as 3.0 is accepted as 3, while 2.5 is refused. NaN fails the floor
  // comparison and infinity the range check; both run before the cast, which is undefined for a
  // double outside the range of int.
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
      error = "expected a whole number, got " + Describe(j);
      return false;
    }
    out = static_cast<int>(d);
    return true;
  }
  // The JSON parser stores non-negative integers as unsigned. They are compared as such because a
  // value above the int64 maximum would turn negative in the signed branch below and could pass
  // its check.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      error = "number " + Describe(j) + " is too large";
      return false;
    }
    out = static_cast<int>(u);
    return true;
  }
  const auto i = j.get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
    error = "number " + Describe(j) + " is too large";
    return false;
  }
  out = static_cast<int>(i);
  return true;
}

bool ReadFloat(const nlohmann::json& j, float& out, std::string& error) {
  if (!j.is_number()) {
    error = "expected a number, got " + Describe(j);
    return false;
  }
  // Checked as a double, since 1e39 is finite here but does not fit in a float.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    error = "number " + Describe(j) + " is too large";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ReadString(const nlohmann::json& j, std::string& out, std::string& error) {
  if (!j.is_string()) {
    error = "expected a string, got " + Describe(j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}

namespace {

// Needs room for count floats at out, and may have filled some of them when it fails, so callers
// pass a local array. The float reader's own message is dropped for one that shows the whole
// shape: [1, "a"] read as a vec2 gives: expected [x, y], got "a" at position 1.
bool ReadNumbers(const nlohmann::json& j, size_t count, float* out, const char* shape, std::string& error) {
  if (!j.is_array() || j.size() != count) {
    error = std::string("expected ") + shape + ", got " + Describe(j);
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    std::string why;
    if (!ReadFloat(j[i], out[i], why)) {
      error = std::string("expected ") + shape + ", got " + Describe(j[i]) + " at position " + std::to_string(i);
      return false;
    }
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReadVec2(const nlohmann::json& j, glm::vec2& out, std::string& error) {
  float v[2];
  if (!ReadNumbers(j, 2, v, "[x, y]", error)) return false;
  out = glm::vec2(v[0], v[1]);
  return true;
}

bool ReadVec3(const nlohmann::json& j, glm::vec3& out, std::string& error) {
  float v[3];
  if (!ReadNumbers(j, 3, v, "[x, y, z]", error)) return false;
  out = glm::vec3(v[0], v[1], v[2]);
  return true;
}

bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& error) {
  static const char* kShape = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      // The accepted lengths, 7 and 9, leave whole pairs after the '#', so i + 1 stays inside the
      // string and k ends at 2 or 3. "#FF8000" gives 1, 128/255 and 0, with alpha keeping its
      // initial 1.
      for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) ok = false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = glm::vec4(c[0], c[1], c[2], c[3]);
        return true;
      }
    }
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      std::string why;
      // Components outside 0..1 are refused rather than clamped, so [255, 0, 0] is an error. After
      // the first bad one the rest are not read.
      ok = ok && ReadFloat(j[i], c[i], why) && c[i] >= 0.0f && c[i] <= 1.0f;
    }
    if (ok) {
      out = glm::vec4(c[0], c[1], c[2], c[3]);
      return true;
    }
  }
  error = std::string("expected ") + kShape + ", got " + Describe(j);
  return false;
}

std::string ColorToText(const glm::vec4& c) {
  // Rounds to the nearest step, so 0.5 becomes 127.5, then 128, written as 80. A colour read from
  // hex digits comes back as the same digits.
  auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  return c.a >= 1.0f ? fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b))
                     : fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

std::string Demangle(const char* name) {
  int status = 0;
  // The returned buffer is allocated with malloc and belongs to the caller, so it is copied into a
  // string before being freed. On failure it is null, which free accepts, and the raw name is
  // returned.
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && out) ? out : name;
  std::free(out);
  return result;
}

// ComponentTypeBuilder checks each field name here and logs and skips a field that matches.
bool IsReservedComponentKey(std::string_view name) { return name == "type" || name == "enabled" || name.empty(); }

}  // namespace fields

// The pointer leads into the type's field vector, so describing another field on that type can
// invalidate it.
const FieldEntry* ComponentType::FindField(std::string_view field) const {
  for (const FieldEntry& s : fields()) {
    if (s.info.name == field) return &s;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  // Built on the first call, so registrations that run during static initialisation find it ready.
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Store(std::unique_ptr<ComponentType> type) {
  // Taken before the pointer is moved away. The object itself stays put on the heap, so the
  // reference that Register hands to the builder remains good.
  ComponentType& stored = *type;
  auto it = types_.find(type->name());
  if (it != types_.end()) {
    Log::Warningf("component type \"{}\" registered again; the new one wins", type->name());
    // Templates read earlier still point at the old description.
    retired_.push_back(std::move(it->second));
    it->second = std::move(type);
  } else {
    const std::string name = type->name();
    types_.emplace(name, std::move(type));
  }
  return stored;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
  auto it = types_.find(typeName);
  return it == types_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
  // A class registered under two names is reported under the one that sorts first.
  for (const auto& [name, t] : types_) {
    if (t->type() == type) return t.get();
  }
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, t] : types_) out.push_back(t.get());
  return out;
}

std::string ComponentRegistry::TypeName(std::type_index type) const {
  if (const ComponentType* t = FindByType(type)) return t->name();
  return fields::Demangle(type.name());
}

}  // namespace engine
