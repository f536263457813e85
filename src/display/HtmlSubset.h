#pragma once

#include <QString>

namespace roulette {

// The HTML that text fields accept: <b>, <strong>, <i>, <em>, <u>, <br>, <p align>,
// <font color face size>, <span>, <ul>, <li>. Any other tag is dropped while the text inside
// it stays (the text of <script> and <style> goes too), and only the attributes listed are
// kept, checked for their form, so a document from a server can only change the look of the
// text: it never loads an image, a file or a style sheet. Unclosed tags are closed at the end.
class HtmlSubset {
public:
    // Qt rich text for `html`. A font size is in pixels; "+n" and "-n" are relative to
    // `baseSize`. Without `multiline`, line and paragraph breaks become spaces.
    [[nodiscard]] static QString toRichText(const QString& html, double baseSize, bool multiline);
};

}  // namespace roulette
