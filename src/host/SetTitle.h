// The title of the drill or of one set, as the window, the page's tab and
// the worksheet show it. Plain C++: no toolkit.
#pragma once

#include <optional>
#include <string>

// The form's title, naming the set where one was chosen:
// 「密度の練習問題」, 「密度の練習問題（セット7）」.
std::string FormTitle(std::optional<int> set);
