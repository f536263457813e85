#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roulette {

// The HTML that server-supplied text may use, in text fields and in the help window alike:
// <b>, <strong>, <i>, <em>, <u>, <br>, <p align>, <font color face size>, <span>, <ul>, <ol>,
// <li>, and <a href> where the caller keeps links. Any other element is dropped while the text
// inside it stays; scripts, style sheets, objects, frames, forms and the document head go with
// everything inside them. Only the attributes listed are kept, checked for their form, so a
// document from a server can only change the look of the text: it never loads an image, a file
// or a style sheet, and a link only ever holds an http or https address with a host.
//
// Elements are fed in document order (names in lower case); every element written is closed,
// in order, by the time finish() returns, so a close without an open is dropped and misnested
// closes are repaired. At most kMaxDepth written elements are open at once: an element nested
// deeper is not written, its text stays, so a hostile document can neither exhaust the rich
// text engine nor hide its text.
class HtmlSubset {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;  // names in lower case
    enum class Links { Dropped, Kept };
    // Far above the nesting of any real text: a help page uses a handful of levels.
    static constexpr std::size_t kMaxDepth = 64;

    // `baseSize` is the pixel size that relative font sizes ("+2") start from. Without
    // `multiline`, line and paragraph breaks become spaces.
    HtmlSubset(double baseSize, bool multiline, Links links);

    // Text that is already HTML: its entities stay as written.
    void text(std::string_view html);
    void open(std::string_view name, const Attributes& attributes);
    void close(std::string_view name);
    [[nodiscard]] std::string finish();

    // Rich text for the HTML `html`, read as tag soup: comments go, a lone "<" is escaped and
    // unclosed tags are closed at the end. Links are dropped.
    [[nodiscard]] static std::string toRichText(std::string_view html, double baseSize, bool multiline);
    // `text` with < > & " escaped, so that it reads as itself in HTML.
    [[nodiscard]] static std::string escaped(std::string_view text);
    // True for an http or https address with a host and no blanks or control characters.
    [[nodiscard]] static bool isOpenableLink(std::string_view url);

private:
    [[nodiscard]] std::string openTag(const std::string& kind, std::string_view name,
                                      const Attributes& attributes) const;
    void separateWords();

    double baseSize;
    bool multiline;
    Links links;
    std::string out;
    std::vector<std::string> stack;  // kinds of the elements written and not yet closed
    int unwrittenDepth = 0;          // elements open past kMaxDepth, written neither open nor closed
    std::string skipped;             // the element whose content is being dropped
    int skippedDepth = 0;
};

}  // namespace roulette
