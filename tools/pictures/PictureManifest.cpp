/*
 * Turns the manifest text into a flat list of Output records, one line at a time. A line loses its
 * # comment, is split at white space and is then handled by its first word. Folder and pattern
 * lines yield no output of their own; they set state that later lines read, so the order of lines
 * in the text matters. Line checks words and ranges and puts the line number in front of its
 * messages. The first error ends the parse with a ManifestError, and no partial list comes back.
 */
#include "PictureManifest.h"

#include <QRegularExpression>

namespace pictures {

namespace {

// words[0] is the verb, so the positions given to the helpers below count arguments from 1.
struct Line {
    int number;
    QStringList words;

    // noreturn lets callers use a value straight after their check and lets a catch block end
    // without a return. The reason is filled in last, so a percent sign in it is not taken for a
    // placeholder.
    [[noreturn]] void Fail(const QString& why) const
    {
        throw ManifestError(QStringLiteral("line %1: %2").arg(number).arg(why).toStdString());
    }
    // The reference points into words and is good only as long as this Line lives.
    const QString& At(qsizetype i, const char* what) const
    {
        if (i >= words.size())
            Fail(QStringLiteral("%1 missing").arg(QLatin1String(what)));
        return words[i];
    }
    // Both bounds are allowed values. Text with trailing letters, such as 12a, fails the
    // conversion and gets the same message as a number out of range.
    int Number(qsizetype i, const char* what, int low, int high) const
    {
        bool ok = false;
        const int n = At(i, what).toInt(&ok);
        if (!ok || n < low || n > high)
            Fail(QStringLiteral("%1 must be a number from %2 to %3").arg(QLatin1String(what)).arg(low).arg(high));
        return n;
    }
    // 24x16 gives width 24 and height 16. 24x leaves an empty second part that does not convert,
    // and 24x16x2 has three parts, so both flags stay false. out may be half filled when this
    // fails, but the throw keeps it from the list.
    void Size(qsizetype i, Output& out) const
    {
        const QStringList parts = At(i, "size").split(QLatin1Char('x'));
        bool ok1 = false, ok2 = false;
        if (parts.size() == 2) {
            out.width = parts[0].toInt(&ok1);
            out.height = parts[1].toInt(&ok2);
        }
        if (!ok1 || !ok2 || out.width < 1 || out.height < 1 || out.width > 2048 || out.height > 2048)
            Fail(QStringLiteral("size must be <width>x<height> from 1 to 2048"));
    }
};

// Upper limit for the numbers of bitmap, icon, cursor and strip entries; the lower limit is 1.
constexpr int kMaxId = 65535;

} // namespace

// Names match exactly, including case. The error carries no line number, because the line is not
// known here; ParseManifest catches it and fails again through its Line.
Face FaceByName(const QString& name)
{
    static const std::map<QString, Face> faces = {
        {QStringLiteral("plain"), Face::Plain},       {QStringLiteral("normal"), Face::Normal},
        {QStringLiteral("hot"), Face::Hot},           {QStringLiteral("pressed"), Face::Pressed},
        {QStringLiteral("checked"), Face::Checked},   {QStringLiteral("disabled"), Face::Disabled},
        {QStringLiteral("checked-disabled"), Face::CheckedDisabled}};
    const auto it = faces.find(name);
    if (it == faces.end())
        throw ManifestError(QStringLiteral("unknown face %1").arg(name).toStdString());
    return it->second;
}

std::vector<Output> ParseManifest(const QString& text)
{
    std::vector<Output> outputs;
    // For each pattern name, the digits with their faces in the order written, which is also the
    // order of a button's outputs.
    std::map<QString, std::vector<std::pair<int, Face>>> patterns;
    QString folder;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString raw = lines[n];
        // A # starts a comment anywhere in the line, so colours have to be written without one.
        if (const qsizetype hash = raw.indexOf(QLatin1Char('#')); hash >= 0)
            raw.truncate(hash);
        // The white space pattern also takes the carriage return of a Windows line end, and
        // skipping empty parts allows indented lines.
        const Line line{int(n + 1), raw.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)};
        if (line.words.isEmpty())
            continue;
        const QString& verb = line.words[0];
        // The face is an optional last word: a line that stops before position i gets Plain.
        auto face = [&](qsizetype i) {
            try {
                return i < line.words.size() ? FaceByName(line.words[i]) : Face::Plain;
            } catch (const ManifestError& e) {
                line.Fail(QString::fromStdString(e.what()));
            }
        };
        Output out;
        if (verb == QLatin1String("folder")) {
            // Stays in force for the button and file lines below it until the next folder line.
            folder = line.At(1, "folder");
            if (folder.contains(QLatin1String("..")) || folder.startsWith(QLatin1Char('/')))
                line.Fail(QStringLiteral("a folder stays inside the program folder"));
            continue;
        }
        if (verb == QLatin1String("pattern")) {
            auto& digits = patterns[line.At(1, "pattern name")];
            // A second pattern line with the same name replaces the first. Buttons above it keep
            // their faces, since they were expanded when read.
            digits.clear();
            for (qsizetype i = 2; i < line.words.size(); ++i) {
                const QStringList pair = line.words[i].split(QLatin1Char('='));
                bool ok = false;
                const int digit = pair.value(0).toInt(&ok);
                if (pair.size() != 2 || !ok || digit < 0 || digit > 9)
                    line.Fail(QStringLiteral("a pattern entry is <digit>=<face>"));
                try {
                    digits.emplace_back(digit, FaceByName(pair[1]));
                } catch (const ManifestError& e) {
                    line.Fail(QString::fromStdString(e.what()));
                }
            }
            if (digits.empty())
                line.Fail(QStringLiteral("a pattern needs at least one digit"));
            continue;
        }
        if (verb == QLatin1String("button")) {
            const QString& base = line.At(1, "base name");
            line.Size(2, out);
            // find does not create an entry, so a pattern has to be defined above the buttons that
            // use it.
            const auto pattern = patterns.find(line.At(3, "pattern"));
            if (pattern == patterns.end())
                line.Fail(QStringLiteral("unknown pattern %1").arg(line.words[3]));
            // Without a fourth argument the glyph has the same name as the button.
            out.glyphs = QStringList{line.words.value(4, base)};
            if (folder.isEmpty())
                line.Fail(QStringLiteral("a button needs a folder line before it"));
            // With folder bars, base open and the pattern 1=normal 2=hot, this adds bars/open1.bmp
            // as Normal and bars/open2.bmp as Hot. The kind stays File, the default.
            for (const auto& [digit, f] : pattern->second) {
                Output state = out;
                state.path = folder + QLatin1Char('/') + base + QString::number(digit) + QStringLiteral(".bmp");
                state.face = f;
                outputs.push_back(state);
            }
            continue;
        }
        if (verb == QLatin1String("bitmaps")) {
            // One glyph in several faces, each a bitmap of Res: <face>=<number> ...
            line.Size(1, out);
            out.kind = Output::Bitmap;
            out.glyphs = QStringList{line.At(2, "glyph")};
            if (line.words.size() < 4)
                line.Fail(QStringLiteral("bitmaps needs <face>=<number> entries"));
            for (qsizetype i = 3; i < line.words.size(); ++i) {
                const QStringList pair = line.words[i].split(QLatin1Char('='));
                bool ok = false;
                // value(1) gives an empty string when there is no equals sign, so the entry fails
                // the check below instead of reading past the list.
                const int id = pair.value(1).toInt(&ok);
                if (pair.size() != 2 || !ok || id < 1 || id > kMaxId)
                    line.Fail(QStringLiteral("a bitmaps entry is <face>=<number>"));
                Output face = out;
                face.id = unsigned(id);
                try {
                    face.face = FaceByName(pair[0]);
                } catch (const ManifestError& e) {
                    line.Fail(QString::fromStdString(e.what()));
                }
                outputs.push_back(face);
            }
            continue;
        }
        if (verb == QLatin1String("file")) {
            out.kind = Output::File;
            // Unlike a button, a file may stand without a folder. Its name is used as written,
            // extension included.
            out.path = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + line.At(1, "file name");
            line.Size(2, out);
            out.glyphs = QStringList{line.At(3, "glyph")};
            out.face = face(4);
        } else if (verb == QLatin1String("bitmap")) {
            out.kind = Output::Bitmap;
            out.id = unsigned(line.Number(1, "bitmap number", 1, kMaxId));
            line.Size(2, out);
            out.glyphs = QStringList{line.At(3, "glyph")};
            out.face = face(4);
        } else if (verb == QLatin1String("icon")) {
            out.kind = Output::Icon;
            out.id = unsigned(line.Number(1, "icon number", 1, kMaxId));
            out.width = out.height = line.Number(2, "icon size", 8, 256);
            out.glyphs = QStringList{line.At(3, "glyph")};
            if (line.words.size() > 4) {
                // The # that would have begun a comment is put back for Qt. Seven characters means
                // exactly six hex digits, which shuts out the shorter and longer forms Qt also
                // accepts.
                const QString colour = QLatin1Char('#') + line.At(5, "tint colour");
                if (line.words[4] != QLatin1String("tint") || colour.size() != 7 || !QColor::isValidColorName(colour))
                    line.Fail(QStringLiteral("an icon may end with tint rrggbb"));
                out.tint = QColor::fromString(colour);
            }
        } else if (verb == QLatin1String("cursor")) {
            out.kind = Output::Cursor;
            out.id = unsigned(line.Number(1, "cursor number", 1, kMaxId));
            // Cursors have this one size, hence the hot spot range of 0 to 31 below.
            out.width = out.height = 32;
            out.glyphs = QStringList{line.At(2, "glyph")};
            if (line.At(3, "hotspot") != QLatin1String("hotspot"))
                line.Fail(QStringLiteral("a cursor needs hotspot <x> <y>"));
            out.hotX = line.Number(4, "hot spot x", 0, 31);
            out.hotY = line.Number(5, "hot spot y", 0, 31);
        } else if (verb == QLatin1String("strip")) {
            out.kind = Output::Strip;
            out.id = unsigned(line.Number(1, "tool bar number", 1, kMaxId));
            line.Size(2, out);
            // The size is that of one button; the remaining words are its glyphs from left to
            // right.
            out.glyphs = line.words.mid(3);
            if (out.glyphs.isEmpty())
                line.Fail(QStringLiteral("a strip needs its buttons' glyphs"));
        } else {
            line.Fail(QStringLiteral("unknown entry %1").arg(verb));
        }
        // Only entries that make exactly one output get here; the branches above leave with
        // continue.
        outputs.push_back(out);
    }
    return outputs;
}

} // namespace pictures
