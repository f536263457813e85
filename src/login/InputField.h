#pragma once

#include "display/Clip.h"

#include <QString>

#include <functional>

namespace roulette {

class ShapeClip;
class TextField;

// A one-line text input on a rounded box: it takes the keyboard focus when touched, shows a
// caret after its text while it has the focus, and keeps its text to itself. A masked field
// (a password) shows one dot per character, and the characters typed only while the player
// has asked to see them (`setRevealed`).
class InputField : public Clip {
public:
    InputField(double width, double height, bool masked, QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] const QString& text() const { return value; }
    // What the field shows: the text, or its dots when masked.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] bool masked() const { return hidden; }
    // A masked field shows its characters while revealed; an unmasked one always does.
    void setRevealed(bool on);
    [[nodiscard]] bool revealed() const { return shownPlain; }
    // Keeps `width` at the right end of the box free of text, for a control lying there.
    void reserveRight(double width);
    [[nodiscard]] bool caretVisible() const;

    // One key typed into the field (what the field does with the keyboard focus): a printable
    // text adds to it, Backspace removes the last character, Return or Enter submit. False for
    // a key the field does not use.
    bool type(const QKeyEvent& event);

    // Called after the text changed by typing; and on Return or Enter.
    std::function<void()> onEdited;
    std::function<void()> onSubmit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();

    QString value;
    bool hidden;
    bool shownPlain = false;
    double boxWidth;
    double reserved = 0;
    ShapeClip* box;
    TextField* shown;
    ShapeClip* caret;
};

}  // namespace roulette
