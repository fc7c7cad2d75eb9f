/*
 * Derives a display title from an executable path by plain string trimming.
 */
#include "application_title.h"

#include <algorithm>

#include "session.h"

namespace ostracalc {

QString ApplicationTitle(const QString& executablePath) {
    // Both separators: a Windows path may use either.
    const qsizetype folderEnd = std::max(executablePath.lastIndexOf(u'/'), executablePath.lastIndexOf(u'\\'));
    // Without a separator folderEnd is -1, so mid(0) keeps the whole string.
    QString name = executablePath.mid(folderEnd + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    // A leading surrogate pair spans two code units, so both stay unlowered.
    const qsizetype first = name.isEmpty() ? 0 : name.front().isHighSurrogate() ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString ApplicationTitle() { return ApplicationTitle(platform::TitleSource()); }

}  // namespace ostracalc
