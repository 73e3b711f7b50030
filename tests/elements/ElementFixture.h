// What the element tests share: the model's test doubles, a compound-storage
// image, a recording context, archive bytes, and the pinned text face. Include
// it in one source file per test binary (the doubles define run-time classes).
#pragma once

#include "core/ModelTestDoubles.h"

#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <array>

namespace elementtest {

// Texts are measured and drawn with this face, which the drawing context maps
// to the installed IPA Gothic.
inline const QString kFace = QStringLiteral("ＭＳ ゴシック");

// The document as texts, dimensions and leaders see it: display switches,
// property texts, the drawing scale and the first view.
class ElementDocument : public modeltest::TestDocument
{
public:
    bool IsDisplayOn(DisplaySwitch which) const override { return switches[which]; }
    double GetDrawingScale() const override { return drawingScale; }
    bool GetFirstViewTransform(ViewTransform& out) const override
    {
        out = view;
        return hasView;
    }
    QString GetFilePropertyText(int n) const override { return QStringLiteral("property %1").arg(n); }

    bool switches[3] = {true, true, true};
    double drawingScale = 100.0;
    ViewTransform view{0, 0, 10, 0};
    bool hasView = true;
};

class ElementApplication : public modeltest::TestApplication
{
public:
    bool IsFrameEditing() const override { return frameEditing; }
    bool frameEditing = false;
};

class ElementTest : public ::testing::Test
{
protected:
    ElementTest()
    {
        application.document = &document;
        ModelServices::SetApplication(&application);
    }

    modeltest::ModelFixture model;
    ElementDocument document;
    ElementApplication application;
};

using Edges = std::array<double, 4>;
inline Edges edges(const skRect& r) { return {r.x1, r.y1, r.x2, r.y2}; }

inline void expectPoint(const skPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// The CBS section an object writes, as text.
inline QString cbsText(skPrimitive& object)
{
    CMemFile file;
    object.WriteCbsSection(file);
    const QByteArray bytes = file.Detach();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// The bytes that Serialize writes.
template <class T>
QByteArray archived(T& object)
{
    return stored([&](CArchive& ar) { object.Serialize(ar); });
}

// Loads an object of type T from archive bytes; true when all bytes were read.
template <class T>
bool fromArchive(const QByteArray& bytes, T& object)
{
    return unarchived(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

// Every archive cut short of its end is refused with the archive's error,
// never read past its end.
template <class T>
void expectEveryCutRefused(const QByteArray& bytes)
{
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        T object;
        EXPECT_THROW(fromArchive(bytes.left(length), object), CArchiveException) << "cut at " << length;
    }
}

// The bytes of the stream name inside the storage name of the image's current storage.
inline QByteArray streamBytes(modeltest::Image& image, const QString& storage, const QString& stream)
{
    if (!image.cs.OpenStorage(storage))
        return "<no storage>";
    const QByteArray bytes = image.Stream(stream);
    image.cs.LeaveStorage();
    return bytes;
}

// Little-endian doubles as stored.
inline QByteArray doubles(std::initializer_list<double> values)
{
    QByteArray out;
    for (double v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

} // namespace elementtest
