/*
 * Applies one key, or one group of characters, to the reply line in memory and returns an
 * EditChange telling the echo from which index the screen is out of date. Text enters only through
 * place, which holds the length limit, and plain moves end in moveTo, which asks for no rewrite,
 * so the caller must read position() after each call. The position stays between 0 and the line's
 * length; the erase and replace calls rely on that.
 */
#include "reply/ReplyEditor.h"

namespace davururi {

namespace {

constexpr std::size_t TAB_STOP = 8;  // counted in characters from the start of the reply

bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

EditChange rewriteFrom(std::size_t index) {
    return EditChange{index, false};
}
EditChange refused() {
    return EditChange{EditChange::NO_REWRITE, true};
}
EditChange unchanged() {
    return EditChange{};
}

}  // namespace

EditChange ReplyEditor::place(std::string_view characters) {
    if (characters.empty()) return unchanged();
    // In overwrite mode characters that replace existing ones do not lengthen the line.
    const std::size_t replaced =
        insertMode_ ? 0 : std::min(characters.size(), line_.size() - position_);
    // Checked before anything changes, so a refusal leaves line and position as they were. With
    // 250 characters and position 248, a group of 6 in overwrite mode replaces 2 and gives 254,
    // which fits; in insert mode it gives 256 and is refused.
    if (line_.size() + characters.size() - replaced > MAX_REPLY_LENGTH) return refused();
    const std::size_t from = position_;
    line_.replace(position_, replaced, characters);
    position_ += characters.size();
    return rewriteFrom(from);
}

EditChange ReplyEditor::apply(const KeyMeaning& meaning, std::uint8_t code) {
    // The mode is switched before the action runs, so characters placed by the same key already
    // follow the new mode.
    switch (meaning.mode) {
        case ModeChange::Keeps:
            break;
        case ModeChange::ToOverwrite:
            insertMode_ = false;
            break;
        case ModeChange::Switches:
            insertMode_ = !insertMode_;
            break;
    }
    switch (meaning.action) {
        case EditAction::TypeCharacter: {
            const auto character = static_cast<char>(code);
            return place(std::string_view(&character, 1));
        }
        case EditAction::Backspace:
            return backspace();
        case EditAction::Delete:
            return deleteAtPosition();
        case EditAction::Left:
            return moveTo(position_ == 0 ? 0 : position_ - 1);
        case EditAction::Right:
            return right();
        case EditAction::Home:
            return moveTo(0);
        case EditAction::End:
            return moveTo(line_.size());
        case EditAction::WordLeft:
            return wordLeft();
        case EditAction::WordRight:
            return wordRight();
        // On a full line place refuses this blank, so the key beeps.
        case EditAction::DeleteToEnd:
            return deleteToEnd();
        case EditAction::DeleteLine:
            return deleteLine();
        case EditAction::Tab:
            return tab();
        case EditAction::Beep:
            return refused();
        case EditAction::Nothing:
            return unchanged();
    }
    return unchanged();
}

EditChange ReplyEditor::backspace() {
    if (line_.empty()) return unchanged();
    // At position 0 of a non-empty line the first character goes.
    if (position_ > 0) --position_;
    line_.erase(position_, 1);
    return rewriteFrom(position_);
}

EditChange ReplyEditor::deleteAtPosition() {
    if (position_ == line_.size()) return unchanged();
    line_.erase(position_, 1);
    return rewriteFrom(position_);
}

EditChange ReplyEditor::right() {
    if (position_ < line_.size()) return moveTo(position_ + 1);
    return place(" ");  // exactly as if the space bar had been pressed
}

EditChange ReplyEditor::moveTo(std::size_t position) {
    position_ = position;
    return unchanged();
}

// Separators are skipped before the word, so the position lands on a word's first character: in
// "AB  CD", 5 goes to 4, and 4 goes to 0.
EditChange ReplyEditor::wordLeft() {
    std::size_t p = position_;
    while (p > 0 && !isWordCharacter(line_[p - 1])) --p;
    while (p > 0 && isWordCharacter(line_[p - 1])) --p;
    return moveTo(p);
}

// The reverse order: the rest of the current word, then the separators. In "AB  CD", 1 goes to 4;
// from the last word it goes to the line's end.
EditChange ReplyEditor::wordRight() {
    std::size_t p = position_;
    while (p < line_.size() && isWordCharacter(line_[p])) ++p;
    while (p < line_.size() && !isWordCharacter(line_[p])) ++p;
    return moveTo(p);
}

EditChange ReplyEditor::deleteToEnd() {
    if (position_ == line_.size()) return unchanged();
    line_.erase(position_);
    return rewriteFrom(position_);
}

EditChange ReplyEditor::deleteLine() {
    line_.clear();
    position_ = 0;
    return rewriteFrom(0);
}

EditChange ReplyEditor::tab() {
    // Gives 1 to 8 blanks: 5 at position 3, and 8 at position 8, already on a stop. In overwrite
    // mode they replace the characters there.
    const std::size_t blanks = TAB_STOP - position_ % TAB_STOP;
    return place(std::string(blanks, ' '));
}

}  // namespace davururi
