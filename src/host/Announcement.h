// What a screen reader is told after the pupil presses 入力 or 次, or ends
// the run, so that a pupil who cannot see the form hears what changed on it
// without moving the focus: composed from the texts the quiz set, in the
// words the form frames them with. The front-ends hand these texts to their
// screen readers.
// Plain C++: no toolkit.
#pragma once

#include <string>
#include <string_view>

// After 入力: the mark, the correct answer where the quiz showed it (Label8's
// caption; empty after a right answer) and the score in the score label's
// words: 「○。得点20点」, 「×。正解は 7。得点10点」.
std::string GradedAnnouncement(std::string_view mark, std::string_view correction,
                               std::string_view score);

// After 次: the question's number, the figure in words and the weight in the
// sentence the form shows it in:
// 「第2問。横に4個、奥に3個並んだ立方体が3段に積まれています。この物体の重さは672g重です」.
std::string QuestionAnnouncement(int number, std::string_view figure, std::string_view weight);

// The score in the score label's words: 「得点70点」.
std::string ScoreWords(std::string_view score);

// The heading of the page's ended screen.
inline constexpr std::string_view EndedAnnouncement = "終了しました";

// Once the run has ended (the tenth 次, or 終了): the ended screen's heading
// and the score, 「終了しました。得点70点」.
std::string EndAnnouncement(std::string_view score);
