// One modal at a time: a popup that comes up over an open window (help, game history,
// statistics, favourites, the table limits' list, the summary after a return) puts that window
// away, so that the window's text never shows through the popup's backdrop, on both variants.
#include "display/cycle/WindowCases.h"

#include "ui/PopupWindow.h"

#include <cstdlib>
#include <string>

namespace roulette::test {
namespace {

class OneModal : public WindowShell {};

// Pixels of the stage outside `popupBox` that differ between two pictures by more than a
// faint shade (the sum of the three channel differences over 24).
int differingPixels(const QImage& a, const QImage& b, const QRectF& within, const QRectF& popupBox) {
    int count = 0;
    const QRect area = within.toAlignedRect() & a.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (popupBox.contains(x, y)) {
                continue;
            }
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            count += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST_P(OneModal, APopupPutsEveryOpenWindowAwayAndNothingOfItShowsThrough) {
    const std::vector<Window> windowsToOpen = windows();
    const std::string message = "The table is closed. Tap OK and choose another table.";
    client->popup().showError("Error (#id#)", message, "1004");
    const QImage alone = render();
    const Clip& box = *client->popup().child<Clip>("window");
    const QRectF popupBox = box.mapRectToScene(box.boundingRect() | box.childrenBoundingRect());
    client->popup().popupClose();

    for (const Window& window : windowsToOpen) {
        SCOPED_TRACE(window.name);
        Clip* shown = window.open();
        settle();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        const QRectF area = shown->mapRectToScene(shown->boundingRect() | shown->childrenBoundingRect());
        client->popup().showError("Error (#id#)", message, "1004");
        const QImage over = render();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(differingPixels(alone, over, area, popupBox), 0);
        client->popup().popupClose();
        EXPECT_FALSE(shown->isVisible()) << "put away, not hidden for the popup's time only";
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, OneModal, kBothVariants, variantName);

}  // namespace
}  // namespace roulette::test
