#pragma once

#include <QString>

namespace roulette {

class Clip;
class TextField;

// A button of the app's windows: a dark gold-edged plate with its label centred in gold, in
// button mode; its children take no touches. `labelField`, when given, receives the label.
[[nodiscard]] Clip* plateButton(const QString& label, double width, double height, double textSize,
                                TextField** labelField = nullptr);

}  // namespace roulette
