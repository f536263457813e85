/*
 * Turns a MissedGames into rich text lines and lays them out in a centred window. linesOf builds
 * the HTML, show gives each line its own text field and draws a plate just high enough for them,
 * and lines reads the fields back. Both rely on the child names `line0`, `line1` and so on. The
 * clip is built once, starts hidden and is refilled by each show.
 */
#include "tables/SummaryPanel.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "stores/MoneyText.h"
#include "tables/MissedGamesSummary.h"
#include "tables/PanelArt.h"
#include "ui/Language.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <algorithm>

namespace roulette {

namespace {

// The language's text, or `english` where the language has none.
QString text(const char* key, const char* english) {
    const std::string given = Language::getInstance().getProperty(key);
    return QString::fromStdString(given.empty() ? std::string(english) : given);
}

// The colour is padded to six hex digits: the green of 0 is 0x00FF00, which would otherwise come
// out as the four digits "ff00".
QString coloured(int value) {
    const ResultLook look = RecentResults::look(value);
    return QStringLiteral("<font color=\"#%1\">%2</font>")
        .arg(look.color, 6, 16, QChar(u'0'))
        .arg(QString::fromStdString(look.text).toHtmlEscaped());
}

// The lines are set as HTML, so text from documents is escaped to keep a "<" or "&" from being
// read as markup.
QString plain(const std::string& value) {
    return QString::fromStdString(value).toHtmlEscaped();
}

// An amount as every readout shows it: currency symbol and grouped thousands.
QString money(const std::string& value) {
    // An empty value stays empty, so a missing amount is not shown as a sum.
    return value.empty() ? QString() : plain(MoneyText::of(Utils::toNumber(value)));
}

// The time of day of a history time ("2026-12-24 10:00:00" gives "10:00:00"): the player knows
// a game by when it was played, not by its key.
std::string clockTime(const std::string& time) {
    // A time without a space is returned whole.
    const std::size_t space = time.rfind(' ');
    return space == std::string::npos ? time : time.substr(space + 1);
}

// On a narrow stage the panel shrinks to leave kMargin free on both sides.
double panelWidth() {
    return std::min(SummaryPanel::kWidth, GlobalConfig::STAGE_WIDTH - 2 * SummaryPanel::kMargin);
}

}  // namespace

SummaryPanel::SummaryPanel(QGraphicsItem* parent) : Clip(parent) {
    // Added first so that it lies beneath the title, the lines and the button. show swaps the
    // plate inside this container, which keeps that order.
    addChild(QStringLiteral("bg"), new Clip);
    titleTxt = addChild(QStringLiteral("titleTxt"), PanelArt::windowTitle());
    summaryLines = addChild(QStringLiteral("summaryLines"), new Clip);
    summaryLines->setPos(kMargin, kLinesTop);
    closeBtn = addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    closeBtn->setPos(panelWidth() - PanelArt::kCloseSize - 12, 12);
    closeBtn->onTap = [this](Clip&) { close(); };
    setVisible(false);
}

std::vector<QString> SummaryPanel::linesOf(const MissedGames& summary) {
    std::vector<QString> out;
    const QString resultsTitle = text("summaryresults", "Results:");
    // Splits the results into rows, with the title on the first row only. If kResultsPerLine were
    // 10, 23 results would give rows of 10, 10 and 3; without results there is no row and no
    // title.
    for (std::size_t first = 0; first < summary.results.size(); first += kResultsPerLine) {
        QString line = first == 0 ? resultsTitle.toHtmlEscaped() + u' ' : QString();
        if (first == 0 && summary.earlierMissed) {
            line += QStringLiteral("... ");
        }
        const std::size_t end = std::min(summary.results.size(), first + kResultsPerLine);
        for (std::size_t i = first; i < end; ++i) {
            line += coloured(summary.results[i].value) + (i + 1 < end ? QStringLiteral(" ") : QString());
        }
        out.push_back(line);
    }
    for (const MissedGame& game : summary.games) {
        out.push_back(plain(clockTime(game.time)) + QStringLiteral(" \u2014 ") + coloured(game.result) +
                      QStringLiteral(", ") + text("summarybet", "bet").toHtmlEscaped() + u' ' + money(game.stake) +
                      QStringLiteral(", ") + text("summarypaid", "paid").toHtmlEscaped() + u' ' + money(game.payoff));
    }
    // Added whatever else is in the summary, so the list has at least one line.
    out.push_back(text("summarybalance", "Balance:").toHtmlEscaped() + u' ' + money(summary.balanceBefore) +
                  QStringLiteral(" \u2192 ") + money(summary.balanceAfter));
    return out;
}

void SummaryPanel::show(const MissedGames& summary) {
    // childItems returns a list by value, so removing children does not disturb the loop. Old
    // lines must go first: a shorter summary would otherwise keep the tail of a longer one, and
    // lines would read it back.
    for (QGraphicsItem* line : summaryLines->childItems()) {
        summaryLines->removeChild(line);
    }
    const double width = panelWidth();
    const std::vector<QString> texts = linesOf(summary);
    TextFormat format;
    format.size = 18;
    format.color = 0xFFFFFF;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* line = PanelArt::label(format, width - 2 * kMargin);
        line->setHtmlText(texts[i]);
        // Relative to summaryLines, which itself sits at kLinesTop.
        line->setY(static_cast<double>(i) * kLineHeight);
        summaryLines->addChild(QStringLiteral("line%1").arg(i), line);
    }
    titleTxt->setText(text("summarytitle", "While you were away"));

    // Three lines give kLinesTop + 3 * kLineHeight + kMargin, the margin being the space below the
    // last line.
    const double height = kLinesTop + static_cast<double>(texts.size()) * kLineHeight + kMargin;
    auto* bg = child<Clip>(QStringLiteral("bg"));
    for (QGraphicsItem* art : bg->childItems()) {
        bg->removeChild(art);
    }
    bg->addChild(QStringLiteral("MSummaryBG"), PanelArt::windowPlate(width, height));
    // Centred anew each time, because the height changes with the number of lines.
    setPos((GlobalConfig::STAGE_WIDTH - width) / 2, (GlobalConfig::STAGE_HEIGHT - height) / 2);
    setVisible(true);
}

void SummaryPanel::close() {
    // Only hides the panel; the text fields stay until the next show, so lines still gives the
    // last summary.
    setVisible(false);
}

std::vector<QString> SummaryPanel::lines() const {
    std::vector<QString> out;
    for (int i = 0;; ++i) {
        const auto* line = summaryLines->child<TextField>(QStringLiteral("line%1").arg(i));
        // The first missing number ends the list, which works because show numbers the lines from
        // 0 without gaps.
        if (line == nullptr) {
            return out;
        }
        out.push_back(line->text());
    }
}

}  // namespace roulette
