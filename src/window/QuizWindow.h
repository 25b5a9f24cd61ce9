// The program's one window: the controls, the drawing surface beneath them,
// and FormServices implemented over both.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/FormLayout.h"
#include "host/FormHost.h"

class Announcer;
class QAccessibleInterface;
class QLabel;
class QLineEdit;
class QPushButton;
class WindowPart;

class QuizWindow : public QWidget, public FormHost {
    Q_OBJECT

  public:
    // Builds the controls and runs Form_Load; the first show runs
    // Form_Activate. With a set (0..59, SetNumber.h) it poses that set's
    // ten problems instead of those the clock picks, and its title names
    // the set.
    explicit QuizWindow(std::optional<int> set = std::nullopt, QWidget* parent = nullptr);
    ~QuizWindow() override;

    // Shows the window in the centre of its screen.
    void ShowCentred();

    // The lines drawn so far, over the black background, at the window's
    // device pixel ratio: a view of the drawing's pixels, valid until the
    // next drawing call.
    QImage DrawingImage() const;

    // FormServices
    std::string GetText(Control box) const override;
    void SetText(Control box, std::string_view text) override;
    void SetCaption(Control label, std::string_view text) override;
    void SetVisible(Control label, bool shown) override;
    void SetPosition(Control box, int left, int top) override;
    void EndProgram() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildParts();
    // Wires a button's click to the handler its action names.
    void Connect(QPushButton* button, const FormLayout::ControlEntry& entry);
    // The control's widget: the one built from its row of the table.
    QWidget* Widget(Control control) const;
    QLineEdit* Box(Control box) const;
    // Asks for the parts of the window whose drawing changed to be painted.
    void DrawingChanged() override;
    // Keeps the drawing at the window's device pixel ratio.
    void FollowScreenRatio();
    // What a screen reader hears: the figure's new words as its name, and
    // the announcements after 入力 and 次 and at the end.
    void FigureDescribed() override;
    void Announce(std::string_view text) override;

    // The window as a screen reader finds it: its controls with the key and
    // the figure among them, in the order they are read.
    friend class WindowAccessible;
    std::vector<QAccessibleInterface*>
    AccessibleChildren(const std::vector<QAccessibleInterface*>& controls) const;
    // The parts below, each once.
    std::vector<WindowPart*> Parts() const;

    // Every control's widget, in the order of the table's rows.
    std::vector<QWidget*> widgets_;
    // What a screen reader finds in the window that has no widget: the key
    // and the figure, as images named by their words, and what tells it
    // the announcements.
    WindowPart* key_ = nullptr;
    WindowPart* figure_ = nullptr;
    std::unique_ptr<Announcer> announcer_;
};
