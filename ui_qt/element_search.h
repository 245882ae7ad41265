#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace ui_qt {

// A popup that finds an element by symbol or name in the whole periodic table.
// It sends at most one choice and deletes itself when it closes.
class ElementSearchPopover : public QWidget {
    Q_OBJECT

public:
    explicit ElementSearchPopover(QWidget* parent);
    ~ElementSearchPopover() override;

    // Lists the elements matching the text, best matches first.
    void filterElements(const QString& text);
    // Sends the current result, if any, and closes.
    void chooseCurrent();

signals:
    void elementChosen(const QString& symbol);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool moveCurrentRow(int key);

    QLineEdit* searchField_ = nullptr;
    QListWidget* resultList_ = nullptr;
    QLabel* noResultsLabel_ = nullptr;
    bool chosen_ = false;
};

}  // namespace ui_qt
