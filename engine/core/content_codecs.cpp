#include "engine/core/content_codecs.h"

namespace engine::content_detail {

bool ResolveReference(JsonReader& reader, const nlohmann::json& value, const TypeInfo& type,
                      Object*& out) {
  out = nullptr;
  if (value.is_null()) return true;
  auto* context = dynamic_cast<ContentContext*>(reader.UserContext());
  const bool isRef = value.is_object() && value.contains("ref") && value["ref"].is_string();
  const bool isAsset = value.is_object() && value.contains("asset") && value["asset"].is_string();
  if (!isRef && !isAsset) return reader.Fail("expected {\"ref\": path}, {\"asset\": path} or null");
  if (!context) return reader.Fail("references can only be read from content");
  std::string error;
  const std::string path = (isRef ? value["ref"] : value["asset"]).get<std::string>();
  // When a value has both keys as strings, "ref" wins and "asset" is ignored.
  out = isRef ? context->ResolveRef(path, type, error) : context->ResolveAsset(path, type, error);
  return out ? true : reader.Fail(error);
}

bool ReadContentListeners(JsonReader& reader, const nlohmann::json& value,
                          const std::function<void(ObjectId, std::function<void(Object&)>)>& add,
                          const std::type_info* eventArgument,
                          const DynamicListenerAdder& addDynamic) {
  if (value.is_null()) return true;
  if (!value.is_array()) return reader.Fail("expected a list of listeners");
  auto* context = dynamic_cast<ContentContext*>(reader.UserContext());
  if (!value.empty() && !context) return reader.Fail("listeners can only be read from content");
  for (size_t i = 0; i < value.size(); ++i) {
    const auto& l = value[i];
    const std::string at = "[" + std::to_string(i) + "] ";
    if (!l.is_object() || !l.contains("target") || !l.contains("method") ||
        !l["method"].is_string())
      return reader.Fail(at + "a listener needs \"target\" and \"method\"");
    Object* target = nullptr;
    if (!ResolveReference(reader, l["target"], Object::StaticType(), target)) return false;
    if (!target) return reader.Fail(at + "a listener needs a target");
    const std::string method = l["method"].get<std::string>();
    const nlohmann::json* arg = l.contains("arg") ? &l["arg"] : nullptr;
    // A game object target means the first of its components that has the method.
    Object* receiver = nullptr;
    const MethodInfo* info = nullptr;
    if (auto* go = target->As<GameObject>()) {
      for (const auto& c : go->components())
        if ((info = c->GetType().FindMethod(method))) {
          receiver = c.get();
          break;
        }
    } else if ((info = target->GetType().FindMethod(method))) {
      receiver = target;
    }
    if (!info) return reader.Fail(at + "no method \"" + method + "\" on the target");
    if (l.contains("dynamic")) {
      if (!l["dynamic"].is_boolean()) return reader.Fail(at + "\"dynamic\" is true or false");
      if (l["dynamic"].get<bool>()) {
        if (arg) return reader.Fail(at + "a dynamic listener takes the event's value, not \"arg\"");
        if (!eventArgument || !addDynamic || !info->parameterType ||
            *info->parameterType != *eventArgument)
          return reader.Fail(at + "method \"" + method + "\" does not take this event's value");
        if (reader.Applying()) addDynamic(receiver->id(), info->callWithValue);
        continue;
      }
    }
    std::string error;
    auto call = info->bind(arg, error);
    if (!call) return reader.Fail(at + error);
    if (reader.Applying()) add(receiver->id(), std::move(call));
  }
  return true;
}

// Only an asset with a resource path can be named again later, for example {"asset":
// "Data/Progress"}. A scene object, or an asset made in code, is written as null.
void WriteReference(JsonWriter& writer, const Object* object) {
  const auto* asset = object ? object->As<DataAsset>() : nullptr;
  if (asset && !asset->resourcePath().empty()) {
    writer.BeginObject();
    writer.Key("asset");
    writer.String(asset->resourcePath());
    writer.EndObject();
  } else {
    writer.Null();
  }
}

}  // namespace engine::content_detail
