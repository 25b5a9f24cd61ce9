// The program's one window: the controls, the drawing surface beneath them,
// and FormServices implemented over both.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "form/FormLayout.h"
#include "host/FormHost.h"

class QLabel;
class QLineEdit;
class QPushButton;

class QuizWindow : public QWidget, public FormHost {
    Q_OBJECT

  public:
    // Builds the controls and runs Form_Load; the first show runs
    // Form_Activate.
    explicit QuizWindow(QWidget* parent = nullptr);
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
    // Wires a button's click to the handler its action names.
    void Connect(QPushButton* button, const FormLayout::ControlEntry& entry);
    // The control's widget: the one built from its row of the table.
    QWidget* Widget(Control control) const;
    QLineEdit* Box(Control box) const;
    // Asks for the parts of the window whose drawing changed to be painted.
    void DrawingChanged() override;
    // Keeps the drawing at the window's device pixel ratio.
    void FollowScreenRatio();

    // Every control's widget, in the order of the table's rows.
    std::vector<QWidget*> widgets_;
};
