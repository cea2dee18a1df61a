#pragma once

#include "engine/core/asset.h"
#include "engine/platform/component_registry.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Reads a template document: a JSON tree of objects (name, tag, layer, transform, active
/// flag, components with their fields, children) as docs/level-format.md describes.
///
/// The whole document is checked before a template exists: every key, every component
/// type, every field value, every asset it names and every object reference. On the first
/// problem the result is null and `error` reads
///   `<resourcePath>: object "<Root/Child>": field "<name>": <what is wrong>`
/// so a broken file never yields a half-built tree. Instances are built with every object
/// first, then the components and their values, then the references, all before any
/// component wakes.
std::shared_ptr<Template> ParseTemplateDocument(std::string_view resourcePath, std::string_view jsonText,
                                                const ComponentRegistry& registry, std::string& error);

/// The document behind a resource path ("Prefabs/Level/LevelObj/Level_001" →
/// <resources>/Prefabs/Level/LevelObj/Level_001.json). Null with `error` empty when there is
/// no such file, null with `error` set when the file is wrong.
std::shared_ptr<Template> LoadTemplateDocument(std::string_view resourcePath, const ComponentRegistry& registry,
                                               std::string& error);

/// Makes Resources::Load<Template> (and LoadAsync) read template documents for paths that
/// no code-built template claims. Document errors are logged in full.
void RegisterTemplateDocumentLoader(const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
