/*
 * Lays out a text-box string as a list of positioned word and image pieces. layOutTextBox runs one
 * LayoutPass per call. run measures a single blank to get the blank width and the line height,
 * then feeds each byte, plus a terminating zero, to read. read is a state machine over the bracket
 * tags. Each finished word or image goes to place, which puts it on the current line or starts a
 * new one. commit stores the piece and records its index in line_, so that alignLine can shift the
 * whole line sideways once it ends. lineBreak moves down a line and raises full_ when the next
 * line would leave the box, which stops the reading.
 */
#include "framework/menu/text_box_layout.h"

#include "data/loader_rule.h"
#include "data/medal.h"

namespace framework::menu {

namespace {

// The reader's position: plain text, a tag's name, the value after "[color=", the frame after
// "[img=", or an image parameter's name or value.
enum class TagState { text, tagName, colorValue, imageFrame, parameterName, parameterValue };

class LayoutPass {
 public:
  LayoutPass(const TextBoxStyle& style, const TextBoxMetrics& metrics) : style_(style), metrics_(metrics) {}

  std::vector<TextBoxPiece> run(std::string_view text);

 private:
  // Reads one byte; false once the box is full.
  void read(std::string_view text, size_t at);
  // c is the byte that ended the word; place uses it to tell the last node ('\0') and a trailing
  // blank (' ').
  void endWord(std::string_view text, size_t end, char c);
  void endTag(size_t at) {
    state_ = TagState::text;
    // The text after the ']' begins the next word.
    wordStart_ = at + 1;
  }
  void makeImage(const std::string& frame);
  void readParameter();
  // After an image's frame or one of its parameters: another parameter follows, or at ']' the image is placed.
  void nextParameterOrEnd(char c, size_t at) {
    parameter_.clear();
    state_ = TagState::parameterName;
    if (c != ']') return;
    // current_ is empty when makeImage found no width for the frame; the image is then dropped.
    // The ']' passed to place never counts as the end of the text.
    if (current_) place(c);
    endTag(at);
  }
  // Called after each commit, so one image's offsets and scale do not carry over to the next
  // piece.
  void resetImageParameters() { x_ = y_ = extraWidth_ = 0, scale_ = 1; }
  void place(char c);
  void commit(bool onBox);
  void alignLine(float trailing);
  void lineBreak();

  const TextBoxStyle& style_;
  const TextBoxMetrics& metrics_;
  // Both come from measuring " " in run.
  float blank_ = 0, lineHeight_ = 0;
  std::vector<TextBoxPiece> pieces_;

  // cursorX_ is where the next piece starts on the line; lineY_ is the current line's y, starting
  // at 0 and going negative.
  float cursorX_ = 0, lineY_ = 0;
  std::vector<size_t> line_;  // pieces on the current line
  engine::Color3B color_;
  float x_ = 0, y_ = 0, extraWidth_ = 0, scale_ = 1;  // image parameters
  TagState state_ = TagState::text;
  std::string tag_, value_, parameter_;
  size_t wordStart_ = 0;
  std::optional<TextBoxPiece> current_;  // the node being placed
  // The width of the node being placed, from measure or imageWidth, before the width parameter is
  // added.
  float advance_ = 0;
  // Set when the last place call was for the terminating zero. place then already aligned and
  // closed the last line, so run must not do it again.
  bool placedAtEnd_ = false;
  bool full_ = false;
};

std::vector<TextBoxPiece> LayoutPass::run(std::string_view text) {
  const engine::Size blank = metrics_.measure(" ");
  blank_ = blank.width;
  lineHeight_ = blank.height;
  // A box lower than one line gets no pieces at all.
  if (lineHeight_ > style_.box.height) return {};
  color_ = style_.color;
  // The terminating zero is read too: it ends the last word.
  for (size_t at = 0; at <= text.size() && !full_; ++at) read(text, at);
  // No node ended at the zero, for example when the text ends in a blank or inside a tag, so the
  // last line is closed here.
  if (!full_ && !placedAtEnd_) {
    alignLine(0);
    lineBreak();
  }
  if (style_.verticalAlignment == 1) {
    // With spacing 1 and line height 10: one line leaves lineY_ at -10, so down is 10 - 5 = 5 and
    // the line spans -5 to 5. Two lines leave lineY_ at -20, so down is 0 and the lines span -10
    // to 10.
    const float down = lineHeight_ + lineY_ / 2;
    for (auto& piece : pieces_) piece.position.y -= down;
  }
  return std::move(pieces_);
}

void LayoutPass::read(std::string_view text, size_t at) {
  // The index one past the end reads as the terminating zero.
  const char c = at < text.size() ? text[at] : '\0';
  switch (state_) {
    case TagState::text:
      if (c == ' ' || c == '\0') {
        // At a blank the end index includes the blank, so the word keeps it; at the zero the word
        // ends before it.
        endWord(text, c == ' ' ? at + 1 : at, c);
        wordStart_ = at + 1;
      } else if (c == '[') {
        // A word that runs straight into '[' ends with no blank.
        endWord(text, at, c);
        tag_.clear();
        state_ = TagState::tagName;
      } else if (c == ']') {
        // A ']' outside a tag resets the image parameters, and the current word restarts after it.
        resetImageParameters();
        wordStart_ = at + 1;
      }
      break;
    case TagState::tagName:
      if (c == ']') {
        // Any other tag without '=' just ends, showing nothing.
        if (tag_ == "/color") color_ = style_.color;
        endTag(at);
      } else if (c == '=' && tag_ == "img") {
        value_.clear();
        state_ = TagState::imageFrame;
      } else if (c == '=' && tag_ == "color") {
        value_.clear();
        state_ = TagState::colorValue;
      } else {
        tag_.push_back(c);  // another tag's value reads as more of its name
      }
      break;
    case TagState::colorValue:
      if (c == ']') {
        color_ = data::colorFromHexString(value_);
        endTag(at);
      } else {
        value_.push_back(c);
      }
      break;
    case TagState::imageFrame:
      if (c == ';' || c == ']') {
        // The frame name ends at ';' or ']'.
        makeImage(value_);
        nextParameterOrEnd(c, at);
      } else {
        value_.push_back(c);
      }
      break;
    case TagState::parameterName:
      if (c == ']') {
        // An unknown parameter spoils the tag: the image is not placed.
        resetImageParameters();
        current_.reset();
        endTag(at);
      } else if (c == '=' &&
                 (parameter_ == "x" || parameter_ == "y" || parameter_ == "width" || parameter_ == "scale")) {
        value_.clear();
        state_ = TagState::parameterValue;
      } else {
        parameter_.push_back(c);
      }
      break;
    case TagState::parameterValue:
      if (c == ';' || c == ']') {
        readParameter();
        nextParameterOrEnd(c, at);
      } else {
        value_.push_back(c);
      }
      break;
  }
}

void LayoutPass::endWord(std::string_view text, size_t end, char c) {
  // An empty word, as after two blanks or a blank before '[', places nothing.
  if (end <= wordStart_) return;
  const std::string word(text.substr(wordStart_, end - wordStart_));
  // The scale here is replaced by scale_ when the piece is committed.
  current_ = TextBoxPiece{TextBoxPiece::Kind::word, word, {}, color_, 1};
  advance_ = metrics_.measure(word).width;
  place(c);
}

void LayoutPass::makeImage(const std::string& frame) {
  // With no imageWidth function or an unknown frame, current_ stays empty and nothing is placed.
  const auto width = metrics_.imageWidth ? metrics_.imageWidth(frame) : std::nullopt;
  if (!width) return;
  current_ = TextBoxPiece{TextBoxPiece::Kind::image, frame, {}, {}, 1};
  advance_ = *width;
}

void LayoutPass::readParameter() {
  const float number = data::LoaderRule::floatFromString(value_).value;
  if (parameter_ == "x") x_ = number;
  if (parameter_ == "y") y_ = number;
  if (parameter_ == "width") extraWidth_ = number;
  if (parameter_ == "scale") scale_ = number;
}

void LayoutPass::place(char c) {
  const float width = style_.box.width;
  // The right edge counts the width parameter and the x offset as well as the node's own width.
  const float right = cursorX_ + advance_ + extraWidth_ + x_;
  const bool atEnd = c == '\0';
  placedAtEnd_ = atEnd;
  // The node fits and more text follows: it goes at the cursor plus its offsets, and the cursor
  // moves past it.
  if (right < width && !atEnd) {
    current_->position = {cursorX_ + x_, lineY_ + y_};
    cursorX_ = right;
    commit(true);
  } else if (right < width) {
    // The last node: it closes its line (without its offsets).
    current_->position = {cursorX_, lineY_};
    current_->scale = scale_;
    cursorX_ = right;
    pieces_.push_back(*current_);
    line_.push_back(pieces_.size() - 1);
    // The last node fits, so it closes the line: the line is aligned and the cursor moves down.
    // current_ is already stored, so commit(false) only resets the image parameters.
    alignLine(0);
    lineBreak();
    current_.reset();
    commit(false);
  } else if (!atEnd) {
    // The node does not fit, so the line it would have ended is aligned first. When the node ends
    // in a blank, one blank width is taken off that line's length.
    alignLine(c == ' ' ? blank_ : 0);
    const float before = lineY_;
    lineBreak();
    // The node opens the new line at its own x offset.
    current_->position = {x_, lineY_ + y_};
    cursorX_ = advance_ + extraWidth_ + x_;
    // With the box full the line cannot move down; the node would cover the last line, so it is left out.
    commit(lineY_ != before);
  } else {
    // A last node too wide for its line stands alone on the next one.
    const float advance = lineHeight_ * style_.lineSpacing;
    // The line just below the current one, which the node takes alone.
    const float nodeLine = lineY_ - advance;
    float x = x_;
    const float ax = style_.anchorX;
    if (style_.horizontalAlignment == 0) x = x_ - ax * width;
    // These are alignLine's three formulas with the node's width as the length. For example, width
    // 200, anchorX 0.5, centred and a node width of 40 give x = x_ - 20, so the node spans -20 to
    // 20.
    if (style_.horizontalAlignment == 1) x = x_ - advance_ / 2 + (0.5f - ax) * width;
    if (style_.horizontalAlignment == 2) x = x_ + (1 - ax) * width - advance_;
    current_->position = {x, nodeLine + y_};
    alignLine(blank_);
    lineBreak();
    // The cursor line moves down a second time, past the node's own line.
    lineY_ -= advance;
    // Kept when its own line lies in the box.
    commit(nodeLine >= -style_.box.height);
  }
}

void LayoutPass::commit(bool onBox) {
  if (current_ && onBox) {
    current_->scale = scale_;
    pieces_.push_back(*current_);
    line_.push_back(pieces_.size() - 1);
  }
  // The node and the image parameters are cleared even when the piece is not kept.
  current_.reset();
  resetImageParameters();
}

void LayoutPass::alignLine(float trailing) {
  const float width = style_.box.width;
  const float length = cursorX_ - trailing;
  const float ax = style_.anchorX;
  float shift = 0;
  switch (style_.horizontalAlignment) {
    case 0:
      shift = -ax * width;
      break;
    case 1:
      // Width 200, anchorX 0.5 and a line length of 60 give a shift of -30, so the line spans -30
      // to 30. Left alignment shifts by -100, and right alignment by 100 - 60 = 40.
      shift = (0.5f - ax) * width - length / 2;
      break;
    case 2:
      shift = (1 - ax) * width - length;
      break;
    // Other values leave the line where it was laid out, starting at x 0.
    default:
      break;
  }
  for (size_t index : line_) pieces_[index].position.x += shift;
  line_.clear();
}

void LayoutPass::lineBreak() {
  cursorX_ = 0;
  const float next = lineY_ - lineHeight_ * style_.lineSpacing;
  // With box height 30 and a step of 10, lineY_ can reach -30; the step to -40 sets full_ and
  // leaves lineY_ where it was.
  if (next < -style_.box.height) {
    full_ = true;  // stop after this byte
    return;
  }
  lineY_ = next;
}

}  // namespace

std::vector<TextBoxPiece> layOutTextBox(std::string_view text, const TextBoxStyle& style,
                                        const TextBoxMetrics& metrics) {
  // A fresh pass per call, so no layout state carries from one text to the next.
  return LayoutPass(style, metrics).run(text);
}

}  // namespace framework::menu
