#pragma once

class QWidget;

namespace ui_qt {

// Gives a widget the look of the floating cards over the canvas (mass panel,
// progress card): white, a thin light border, round corners and a soft shadow.
// The style sheet selects the widget by its object name, which must be set first.
void applyCardStyle(QWidget* card);

// The same card without the shadow, for the popovers: a top-level window draws no
// graphics effect of its own.
void applyCardFrame(QWidget* card);

}  // namespace ui_qt
