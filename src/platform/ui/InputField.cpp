// Input fields: filtering typed text by content type and limit, focus, and showing the text or the
// placeholder in the child texts.
#include "platform/ui/InputField.h"

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while a lead byte such as
// 0xC3 gives 0xC0.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the bytes that begin a character, so "é" (0xC3 0xA9) is two bytes but one character.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += !IsContinuation(c);
  return n;
}

// Length in bytes of the UTF-8 sequence starting at s[i] (a stray byte counts as one).
size_t SequenceLength(const std::string& s, size_t i) {
  // Starting one past i makes the result at least 1, so Filter's loop moves on even at a stray
  // continuation byte.
  size_t j = i + 1;
  while (j < s.size() && IsContinuation(static_cast<unsigned char>(s[j]))) ++j;
  return j - i;
}

Text* TextAt(SceneObject* root, const std::string& path) {
  if (path.empty() || !root) return nullptr;
  SceneObject* node = root->FindOrNull(path);
  return node ? node->GetComponent<Text>() : nullptr;
}

}  // namespace

// Copies whole UTF-8 sequences until `room` characters are accepted. Rejected ones use up no room:
// for an integer field, "a1b2" with room 2 gives "12".
std::string InputField::Filter(const std::string& utf8, size_t room) const {
  std::string out;
  size_t taken = 0;
  for (size_t i = 0; i < utf8.size() && taken < room;) {
    size_t len = SequenceLength(utf8, i);
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Integer fields take the digits 0 to 9 alone, so a minus sign is dropped. Standard fields
    // drop control characters, line breaks and tabs among them.
    bool accept = contentType == ContentType::IntegerNumber ? (len == 1 && c >= '0' && c <= '9')
                                                            : !(len == 1 && (c < 0x20 || c == 0x7F));
    if (accept) {
      out.append(utf8, i, len);
      ++taken;
    }
    i += len;
  }
  return out;
}

// Every change of the text ends here. The value and the child texts are updated before listeners
// run, and an equal text raises nothing.
void InputField::Change(std::string next, bool notify) {
  if (next == value) return;
  value = std::move(next);
  ShowText();
  if (notify) onValueChanged.Invoke(value);
}

void InputField::SetText(const std::string& t) {
  // A limit of 0 means unlimited, passed to Filter as the largest size_t.
  Change(Filter(t, limit > 0 ? static_cast<size_t>(limit) : std::numeric_limits<size_t>::max()), true);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  Change(Filter(t, limit > 0 ? static_cast<size_t>(limit) : std::numeric_limits<size_t>::max()), false);
}

void InputField::SetCharacterLimit(int maxCharacters) {
  limit = std::max(0, maxCharacters);
  // Filters the current text again, so a lower limit cuts it at once and listeners hear of the
  // shorter value.
  SetText(value);
}

void InputField::AppendText(const std::string& utf8) {
  size_t room = std::numeric_limits<size_t>::max();
  if (limit > 0) {
    size_t have = CharacterCount(value);
    if (have >= static_cast<size_t>(limit)) return;
    // With limit 5 and "abc" held, room is 2, so appending "defg" adds "de".
    room = static_cast<size_t>(limit) - have;
  }
  std::string add = Filter(utf8, room);
  if (!add.empty()) Change(value + add, true);
}

void InputField::Backspace() {
  if (value.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a multi-byte character is removed
  // whole and the value stays valid UTF-8.
  size_t i = value.size() - 1;
  while (i > 0 && IsContinuation(static_cast<unsigned char>(value[i]))) --i;
  Change(value.substr(0, i), true);
}

void InputField::ActivateInputField() {
  if (focused || !IsInteractable()) return;
  // Set before SetSelected, so a call back into this method returns at its first check.
  focused = true;
  ShowText();
  if (UiSystem* ui = UiSystem::Find(engine()); ui && ui->Selected() != this) ui->SetSelected(this);
}

void InputField::DeactivateInputField() { EndEdit(true); }

// Clears the focus before deselecting, so a nested call does nothing and onEndEdit is raised at
// most once per edit. Listeners run last, when focus and selection are already settled.
void InputField::EndEdit(bool notify) {
  if (!focused) return;
  focused = false;
  ShowText();
  if (UiSystem* ui = UiSystem::Find(engine()); ui && ui->Selected() == this) ui->SetSelected(nullptr);
  if (notify) onEndEdit.Invoke(value);
}

// Typed text goes in before backspace and the enter keys are looked at, so characters arriving
// together with return are kept. Returns false on return or keypad enter without ending the edit
// itself.
bool InputField::OnKeyboard(const InputState& input) {
  if (!input.TextInput().empty()) AppendText(input.TextInput());
  if (input.KeyDown("backspace")) Backspace();
  return !(input.KeyDown("return") || input.KeyDown("keypad enter"));
}

void InputField::SetTextComponent(Text* t) {
  textView.Set(t);
  ShowText();
}

void InputField::SetPlaceholder(Text* t) {
  placeholderView.Set(t);
  ShowText();
}

void InputField::ShowText() {
  // The caret is added to the shown text alone; value never holds it, so listeners and the limit
  // don't see it.
  if (Text* t = textView.Get()) t->text = focused ? value + "|" : value;
  if (Text* p = placeholderView.Get()) p->SetEnabled(value.empty());
}

void InputField::Awake() {
  Selectable::Awake();
  // A text set through SetTextComponent beforehand is kept; the authored path is a fallback.
  if (!textView.Get()) textView.Set(TextAt(gameObject(), textPath));
  if (!placeholderView.Get()) placeholderView.Set(TextAt(gameObject(), placeholderPath));
  ShowText();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Hidden or being destroyed (its screen closing, the game shutting down): the edit is dropped without
  // onEndEdit, whose listeners may be going too.
  EndEdit(false);
}

void InputField::ReadFields(const Fields& f) {
  ReadSelectableFields(f);
  f.Choice("contentType", contentType,
           {{"Standard", ContentType::Standard},
            {"IntegerNumber", ContentType::IntegerNumber},
            {"Integer", ContentType::IntegerNumber}});
  limit = std::max(0, f.Int("characterLimit", limit));
  textPath = f.String("textComponent", textPath);
  placeholderPath = f.String("placeholder", placeholderPath);
  // Read last because the filter depends on the content type and limit read above. Without a
  // "text" field, the current value is filtered again under the new settings.
  SetTextWithoutNotify(f.String("text", value));
}
