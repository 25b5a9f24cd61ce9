// The form as start-up leaves it, for the page's file: the rows of the
// control table with the texts, places and visibility that Form_Load gives
// them (the scoreboard moved and numbered, the score 0). The build writes
// the page's markup from these rows, so that nothing moves or changes when
// the program attaches to the page and runs Form_Load again.
// Plain C++: no toolkit, no emscripten.
#pragma once

#include <array>
#include <deque>
#include <span>
#include <string>

#include "form/FormLayout.h"
#include "host/FormHost.h"

class LoadedForm final : public FormHost {
  public:
    // Runs Form_Load on a copy of the table.
    LoadedForm();

    std::span<const FormLayout::ControlEntry> Rows() const { return rows_; }

    // FormServices
    std::string GetText(Control box) const override;
    void SetText(Control box, std::string_view text) override;
    void SetCaption(Control label, std::string_view text) override;
    void SetVisible(Control label, bool shown) override;
    void SetPosition(Control box, int left, int top) override;
    void EndProgram() override {}

  private:
    FormLayout::ControlEntry& Row(Control control);

    std::array<FormLayout::ControlEntry, FormLayout::Controls.size()> rows_ = FormLayout::Controls;
    // The texts the rows point to since they were set (a deque: adding one
    // moves none of the others).
    std::deque<std::string> texts_;
};
