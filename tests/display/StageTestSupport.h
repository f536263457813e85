#pragma once

#include "stores/Balance.h"
#include "stores/State.h"
#include "stores/TableConfig.h"

#include <QApplication>
#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>

#include <pugixml.hpp>

#include <cstdlib>
#include <map>
#include <string>

namespace roulette::test {

// Shows `scene` one scene pixel to one view pixel from the top-left corner, with no frame and
// no scroll bars, so a test's scene positions are the positions its mouse events land on.
inline void showAtDesignScale(QGraphicsView& view, double width = 768, double height = 1024) {
    view.scene()->setSceneRect(0, 0, width, height);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(static_cast<int>(width), static_cast<int>(height));
    view.show();
}

// What the window shows now, after the pending repaints: what a player sees, unlike a render
// of the scene, which never shows a stale cached picture.
[[nodiscard]] inline QImage windowPicture(QGraphicsView& view) {
    QApplication::processEvents();
    return view.viewport()->grab().toImage();
}

// How many pixels of `picture` inside the item's drawn area on the window are close to `colour`
// (the sum of the three channel differences below `tolerance`).
[[nodiscard]] inline int inkedPixels(const QImage& picture, const QGraphicsView& view, const QGraphicsItem& item,
                                     QColor colour, int tolerance) {
    const QRect area =
        view.mapFromScene(item.mapRectToScene(item.childrenBoundingRect())).boundingRect() & picture.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                                 std::abs(pixel.blue() - colour.blue());
            count += distance < tolerance ? 1 : 0;
        }
    }
    return count;
}

// A server document whose root holds one child element per value, as the state and balance
// documents come.
inline pugi::xml_document documentOf(const char* root, const std::map<std::string, std::string>& values) {
    pugi::xml_document doc;
    auto node = doc.append_child(root);
    for (const auto& [key, value] : values) {
        node.append_child(key.c_str()).text() = value.c_str();
    }
    return doc;
}

inline void setStateDocument(const std::map<std::string, std::string>& values) {
    State::getInstance().xml(documentOf("state", values));
}

inline void setBalanceDocument(const std::map<std::string, std::string>& values) {
    Balance::getInstance().xml(documentOf("balance", values));
}

// The table configuration carries its values as attributes of one element.
inline void setTableConfigDocument(const std::map<std::string, std::string>& attributes) {
    pugi::xml_document doc;
    auto param = doc.append_child("tableconfig").append_child("gameconfig-param");
    for (const auto& [key, value] : attributes) {
        param.append_attribute(key.c_str()) = value.c_str();
    }
    TableConfig::getInstance().xml(doc);
}

}  // namespace roulette::test
