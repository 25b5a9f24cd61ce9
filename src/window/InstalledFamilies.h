// Font families named by a layout (best first), as the toolkit is given
// them.
#pragma once

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

// The first of the families that is installed, or all of them when none is
// (the toolkit then picks a substitute). Naming only the installed one
// spares the toolkit a search through the missing ones for every font.
inline QStringList InstalledFamilies(std::span<const std::string_view> families) {
    const QStringList installed = QFontDatabase::families();
    QStringList all;
    for (const std::string_view family : families) {
        all << QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
        if (installed.contains(all.back())) {
            return {all.back()};
        }
    }
    return all;
}
