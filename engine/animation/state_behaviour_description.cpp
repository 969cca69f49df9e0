/*
 * Checks, stores and writes back the JSON of a state behaviour, and builds instances from it. Read
 * has two modes: while the reader is applying it only stores the value, otherwise it checks the
 * type and tries the fields, leaving the target untouched. Instantiate later creates an object of
 * the named type and reads the members other than "type" into it. The check and the instantiation
 * share DescribedType and Members, so both find the type in the same way.
 */
#include "engine/animation/state_behaviour_description.h"

#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {

// The registered behaviour type `value` names, or null with `error` set.
const TypeInfo* DescribedType(const nlohmann::json& value, std::string& error) {
  if (!value.is_object()) {
    error = "expected object";
    return nullptr;
  }
  const auto type = value.find("type");
  if (type == value.end() || !type->is_string()) {
    error = "a state behaviour needs a \"type\"";
    return nullptr;
  }
  const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
  // A registered type without a create function is refused like an unknown one, because both
  // callers call create without testing it.
  if (!info || !info->IsA(StateMachineBehaviour::StaticType()) || !info->create) {
    error = "\"" + type->get<std::string>() + "\" is not a state machine behaviour type";
    return nullptr;
  }
  return info;
}

// Erases from a copy, as the description must keep its "type" for the next instance. The value has
// to be an object, which DescribedType has checked before each call.
nlohmann::json Members(const nlohmann::json& value) {
  nlohmann::json members = value;
  members.erase("type");
  return members;
}

void WriteValue(JsonWriter& writer, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      writer.BeginObject();
      for (const auto& [key, member] : value.items()) {
        writer.Key(key);
        WriteValue(writer, member);
      }
      writer.EndObject();
      return;
    case nlohmann::json::value_t::array:
      writer.BeginArray();
      for (const auto& element : value)
        WriteValue(writer, element);
      writer.EndArray();
      return;
    case nlohmann::json::value_t::string:
      writer.String(value.get<std::string>());
      return;
    case nlohmann::json::value_t::boolean:
      writer.Bool(value.get<bool>());
      return;
    // Signed and unsigned numbers are written apart, so that a value above the int64_t maximum
    // keeps its digits.
    case nlohmann::json::value_t::number_integer:
      writer.Int(value.get<int64_t>());
      return;
    case nlohmann::json::value_t::number_unsigned:
      writer.UInt(value.get<uint64_t>());
      return;
    case nlohmann::json::value_t::number_float:
      writer.Double(value.get<double>());
      return;
    default:
      writer.Null();
  }
}

}  // namespace

std::unique_ptr<StateMachineBehaviour> StateBehaviourDescription::Instantiate() const {
  std::string error;
  const TypeInfo* type = DescribedType(description, error);
  if (!type) {
    Log::Error("Cannot make a state behaviour: " + error);
    return nullptr;
  }
  std::unique_ptr<Object> object = type->create();
  if (type->readFields) {
    JsonReader reader;
    // A failed read is logged, but the instance is still returned.
    if (!type->readFields(*object, reader, Members(description)))
      Log::Error("State behaviour " + type->fullName + ": " + reader.Error());
  }
  // DescribedType has tested IsA, which makes the downcast valid; release hands the ownership over
  // to the new pointer.
  return std::unique_ptr<StateMachineBehaviour>(
      static_cast<StateMachineBehaviour*>(object.release()));
}

void JsonFieldCodec<StateBehaviourDescription>::Write(JsonWriter& writer,
                                                      const StateBehaviourDescription& field) {
  WriteValue(writer, field.description);
}

bool JsonFieldCodec<StateBehaviourDescription>::Read(JsonReader& reader,
                                                     const nlohmann::json& value,
                                                     StateBehaviourDescription& field) {
  if (reader.Applying()) {
    field.description = value;
    return true;
  }
  std::string error;
  const TypeInfo* type = DescribedType(value, error);
  if (!type) return reader.Fail(error);
  if (type->readFields) {
    // The fields are checked on a scratch instance, as strictly as the rest of the document.
    std::unique_ptr<Object> scratch = type->create();
    JsonReader fields(reader.Strict());
    if (!type->readFields(*scratch, fields, Members(value))) return reader.Fail(fields.Error());
  }
  return true;
}

}  // namespace engine
