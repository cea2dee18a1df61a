#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

// Keeps the Text on its object showing the text of `key` in the player's language, its
// placeholders filled with `args`. It sets the text when it comes on and again in the
// first frame after the language or the tables change, so an open panel redraws at once.
class LocalizedText : public engine::Component {
 public:
  std::string key;
  std::vector<std::string> args;

  // Shows another text (or the same with new values) from now on.
  void Set(std::string newKey, std::vector<std::string> newArgs = {});
  // Sets the text now, whatever was shown before.
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> text_;
  bool shownEnglish_ = false;
  int shownRevision_ = -1;
};

// Puts `key` on `text` through its LocalizedText (added when it has none) and shows it.
LocalizedText& Localize(engine::Text& text, std::string key, std::vector<std::string> args = {});
