#include "host/KeyWorking.h"

#include <initializer_list>

#include "form/NumberText.h"
#include "host/TextParts.h"

namespace {

std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    AppendParts(text, parts);
    return text;
}

} // namespace

std::string CountWorking(const PosedProblem& problem) {
    return Joined({"横", PlainDigits(problem.across), "個×奥行き", PlainDigits(problem.deep), "個×",
                   PlainDigits(problem.layers), "段＝", PlainDigits(problem.cubes), "個"});
}

std::string DivisionWorking(const PosedProblem& problem) {
    return Joined(
        {problem.weightText, "÷", PlainDigits(problem.cubes), "＝", PlainDigits(problem.density)});
}

std::string AnswerWorking(const PosedProblem& problem) {
    return Joined({"答え　", PlainDigits(problem.density), "g重/立方cm"});
}
