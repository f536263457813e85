/*
 * Turns untrusted HTML into a small, well-formed subset of Qt rich text in one pass from left to
 * right. The scanner at the end cuts the input into text runs and tags; text is copied as it
 * stands, entities included, while each tag is parsed into a Tag and handed to a Writer. The
 * Writer never copies a tag's source: it writes a new one from a fixed list of names and from
 * attribute values that passed a pattern. Its output and its stack of open tags change together,
 * and finish() must come last to close what is still open.
 */
#include "display/HtmlSubset.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace roulette {

namespace {

struct Tag {
    QString name;  // lower case, without the slash
    bool closing = false;
    bool selfClosing = false;
    std::vector<std::pair<QString, QString>> attributes;  // names in lower case
};

// Takes what stands between the angle brackets. Both slashes are removed before the name is read,
// so "br/" gives the name "br" with selfClosing set.
Tag parseTag(const QString& body) {
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)re"));
    Tag tag;
    QString text = body.trimmed();
    if (text.startsWith(u'/')) {
        tag.closing = true;
        text = text.mid(1).trimmed();
    }
    if (text.endsWith(u'/')) {
        tag.selfClosing = true;
        text.chop(1);
    }
    qsizetype end = 0;
    // The name ends at the first character that is not a letter or digit. A body such as "!DOCTYPE
    // html" gives an empty name, which the Writer drops.
    while (end < text.size() && (text[end].isLetterOrNumber())) {
        ++end;
    }
    tag.name = text.left(end).toLower();
    auto matches = attribute.globalMatch(text.mid(end));
    while (matches.hasNext()) {
        const auto match = matches.next();
        // Groups 2, 3 and 4 hold a double-quoted, single-quoted or bare value. At most one takes
        // part in a match, and an attribute without a value leaves all three empty.
        QString value = match.captured(2);
        if (value.isEmpty()) {
            value = match.captured(3);
        }
        if (value.isEmpty()) {
            value = match.captured(4);
        }
        tag.attributes.emplace_back(match.captured(1).toLower(), value.trimmed());
    }
    return tag;
}

// The first of several attributes with the same name wins. A missing attribute and an empty one
// both give an empty string, which the checks below reject.
QString attributeOf(const Tag& tag, const QString& name) {
    for (const auto& [key, value] : tag.attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Passes "#fff" or "#d4af37" through unchanged; other forms, colour names among them, give an
// empty string and so no style.
QString checkedColour(const QString& value) {
    static const QRegularExpression hex(QStringLiteral("^#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    return hex.match(value).hasMatch() ? value : QString();
}

// The permitted characters include no quote, semicolon or angle bracket, so the value cannot end
// the quoted font-family it is placed in.
QString checkedFace(const QString& value) {
    static const QRegularExpression face(QStringLiteral("^[A-Za-z0-9 ,_-]{1,64}$"));
    return face.match(value).hasMatch() ? value : QString();
}

// With a base of 12, "+4" gives "16px", "-4" gives "8px" and "20" gives "20px". More than three
// digits before the point is rejected with an empty result.
QString checkedSize(const QString& value, double baseSize) {
    static const QRegularExpression number(QStringLiteral(R"(^([+-]?)(\d{1,3}(?:\.\d+)?)$)"));
    const auto match = number.match(value);
    if (!match.hasMatch()) {
        return {};
    }
    double size = match.captured(2).toDouble();
    if (match.captured(1) == u'+') {
        size = baseSize + size;
    } else if (match.captured(1) == u'-') {
        size = baseSize - size;
    }
    // A relative size can fall to zero or below: a base of 12 with "-20" gives -8, which becomes
    // 1.
    if (size < 1) {
        size = 1;
    }
    return QString::number(size) + QStringLiteral("px");
}

// Builds the output and keeps the stack of open tags so that every close matches an open.
class Writer {
public:
    Writer(double base, bool lines) : baseSize(base), multiline(lines) {}

    void text(QStringView chunk) { out += chunk; }

    void tag(const Tag& tag) {
        const QString& name = tag.name;
        // Handled before the closing flag is looked at, so "</br>" breaks the line as well. It
        // never enters the stack.
        if (name == u"br") {
            out += multiline ? QStringLiteral("<br/>") : QStringLiteral(" ");
            return;
        }
        // Synonyms are merged before the stack is touched, so "<strong>" may be closed by "</b>".
        // Font and span share one kind too, and either close ends the innermost of them.
        QString kind = name;
        if (kind == u"strong") {
            kind = QStringLiteral("b");
        } else if (kind == u"em") {
            kind = QStringLiteral("i");
        } else if (kind == u"font") {
            kind = QStringLiteral("span");
        }
        static const QStringList kept = {QStringLiteral("b"), QStringLiteral("i"),    QStringLiteral("u"),
                                         QStringLiteral("p"), QStringLiteral("span"), QStringLiteral("ul"),
                                         QStringLiteral("li")};
        if (!kept.contains(kind)) {
            return;
        }
        // Opening and closing tags both come here, so "<p>a</p><p>b</p>" gives "a b " with single
        // spaces. These kinds never reach the stack in this mode.
        if (!multiline && (kind == u"p" || kind == u"ul" || kind == u"li")) {
            // One line: a block boundary separates words, nothing more.
            if (!out.isEmpty() && !out.endsWith(u' ')) {
                out += u' ';
            }
            return;
        }
        if (tag.closing) {
            close(kind);
            return;
        }
        out += open(kind, tag);
        // Written as an empty pair at once and kept off the stack, or finish() would close it a
        // second time.
        if (tag.selfClosing) {
            out += QStringLiteral("</") + kind + u'>';
        } else {
            stack.push_back(kind);
        }
    }

    QString finish() {
        // The innermost tag is closed first, which keeps the nesting valid.
        while (!stack.empty()) {
            out += QStringLiteral("</") + stack.back() + u'>';
            stack.pop_back();
        }
        return out;
    }

private:
    QString open(const QString& kind, const Tag& tag) const {
        if (kind == u"p") {
            const QString align = attributeOf(tag, QStringLiteral("align")).toLower();
            if (align == u"left" || align == u"center" || align == u"right" || align == u"justify") {
                return QStringLiteral("<p align=\"") + align + QStringLiteral("\">");
            }
            return QStringLiteral("<p>");
        }
        // Only font carries a style; a plain span loses its attributes. Each declaration is added
        // only if its value passed its check.
        if (kind == u"span" && tag.name == u"font") {
            QString style;
            if (const QString colour = checkedColour(attributeOf(tag, QStringLiteral("color"))); !colour.isEmpty()) {
                style += QStringLiteral("color:") + colour + u';';
            }
            if (const QString face = checkedFace(attributeOf(tag, QStringLiteral("face"))); !face.isEmpty()) {
                style += QStringLiteral("font-family:'") + face + QStringLiteral("';");
            }
            if (const QString size = checkedSize(attributeOf(tag, QStringLiteral("size")), baseSize); !size.isEmpty()) {
                style += QStringLiteral("font-size:") + size + u';';
            }
            return style.isEmpty() ? QStringLiteral("<span>") : QStringLiteral("<span style=\"") + style + "\">";
        }
        return u'<' + kind + u'>';
    }

    // Closes everything opened after `kind` as well: for "<b><i>x</b>" it writes "</i></b>", and a
    // later "</i>" finds no match.
    void close(const QString& kind) {
        // The search must come before the loop that pops, because a kind that is not on the stack
        // would otherwise close every open tag.
        bool open = false;
        for (const QString& entry : stack) {
            open = open || entry == kind;
        }
        if (!open) {
            return;  // a close without an open is dropped
        }
        while (!stack.empty()) {
            const QString top = stack.back();
            stack.pop_back();
            out += QStringLiteral("</") + top + u'>';
            if (top == kind) {
                break;
            }
        }
    }

    double baseSize;
    bool multiline;
    QString out;
    // Kinds written to `out` and not yet closed, innermost last.
    std::vector<QString> stack;
};

}  // namespace

QString HtmlSubset::toRichText(const QString& html, double baseSize, bool multiline) {
    Writer writer(baseSize, multiline);
    qsizetype at = 0;
    QString skipUntil;  // the closing tag that ends a <script> or <style> body
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        if (open < 0) {
            // An unclosed script or style body runs to the end of the input and is dropped.
            if (skipUntil.isEmpty()) {
                writer.text(QStringView(html).mid(at));
            }
            break;
        }
        if (skipUntil.isEmpty()) {
            writer.text(QStringView(html).mid(at, open - at));
        }
        if (html.mid(open, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), open + 4);
            // A comment that is never closed swallows the rest of the input.
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        const qsizetype close = html.indexOf(u'>', open + 1);
        if (close < 0) {
            if (skipUntil.isEmpty()) {
                // With no ">" ahead this is a literal "<", as in "3 < 5". It is escaped, and the
                // scan resumes just after it so that the following text is kept.
                writer.text(u"&lt;");
            }
            at = open + 1;
            continue;
        }
        const Tag tag = parseTag(html.mid(open + 1, close - open - 1));
        // Moved past the tag before the branches below, so each of them can continue without
        // reading it again.
        at = close + 1;
        if (!skipUntil.isEmpty()) {
            // Inside a skipped body only the matching close counts; other tags there are discarded
            // with the text.
            if (tag.closing && tag.name == skipUntil) {
                skipUntil.clear();
            }
            continue;
        }
        // A self-closing script or style has no body to skip. It goes on to the Writer, which
        // drops it as an unlisted name.
        if (!tag.closing && !tag.selfClosing && (tag.name == u"script" || tag.name == u"style")) {
            skipUntil = tag.name;
            continue;
        }
        writer.tag(tag);
    }
    return writer.finish();
}

}  // namespace roulette
