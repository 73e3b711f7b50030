/*
 * Lets colour-table code run in tests without the application. Constructing the host creates the
 * folders and registers it with AppColorTable; from then on requests for tables, folders, samples
 * and engine materials arrive here. A test steers the answers through the public fields and
 * afterwards reads from the recording vectors what was asked for. The host has to outlive the code
 * that uses it, since destruction withdraws it.
 */
#pragma once
// An application, document and 3D window as the colour table sees them, over
// folders of a temporary directory; installed for the lifetime of the object.

#include "core/AppColorTable.h"
#include "core/CConvColorTable.h"
#include "core/skColorArray.h"
#include "core/skDataList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <utility>
#include <vector>

class FakeColorTableHost : public IColorTableHost {
    struct FakeConvColorTable : CConvColorTable
    {
        // Empties the table first, so repeated calls replace the entries and do not pile them up.
        void Set(const std::vector<ConvColorEntry>& entries)
        {
            RemoveAll();
            for (const ConvColorEntry& entry : entries)
                AddElement(new ConvColorEntry(entry));
        }
    };
    struct FakeNameTable : CDataArray
    {
        void Set(const QStringList& lines)
        {
            RemoveAll();
            for (const QString& line : lines)
                AddLine(line);
        }
    };

public:
    // The folders are made before the host is registered, so whoever asks for a path finds the
    // folder there.
    FakeColorTableHost()
    {
        for (const char* sub : {"program", "color", "texture", "temp"})
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        AppColorTable::SetHost(this);
    }
    // The name table is freed while this host is still registered. Both steps come before the
    // members go, so the colour table and the folders still exist during them.
    ~FakeColorTableHost() override
    {
        skColor::FreeColorNameTable();
        AppColorTable::Reset();
    }

    QString folder(const char* sub) const { return root.path() + u'/' + QString::fromLatin1(sub); }
    // Writes a file under a folder of the fake.
    void writeFile(const char* sub, const QString& name, const QByteArray& bytes) const
    {
        QFile f(folder(sub) + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    skColorArray& GetColorTable() override { return table; }
    QString GetProgramFolder() const override { return folder("program"); }
    QString GetColorFolder() const override { return folder("color"); }
    QString GetTextureFolder() const override { return folder("texture"); }
    QString GetTempFolder() const override { return folder("temp"); }
    // For n = 3 the name is 既定3 and the file 01基本\default3.cwc.
    void GetDefaultColor(int n, QString& name, QString& file) const override
    {
        name = QStringLiteral(u"既定%1").arg(n);
        file = QStringLiteral(u"01基本\\default%1.cwc").arg(n);
    }
    void LoadColorSample(const QString& path, std::uint32_t fileSize, skMaterialRecord& record) override
    {
        sampleLoads.emplace_back(path, fileSize);
        // Only the file name is compared, so a sample registered under it answers for that name in
        // whichever folder is asked for. Names not registered get sampleRecord.
        const auto it = samplesByFile.find(QFileInfo(path).fileName());
        record = it == samplesByFile.end() ? sampleRecord : it->second;
    }
    bool ReadColorSampleFile(const QString& path, QString& name, skMaterialRecord& record) override
    {
        // Noted before the existence check, so attempts on missing files are recorded too. In that
        // case name and record stay as the caller had them.
        sampleReads.push_back(path);
        if (!QFile::exists(path))
            return false;
        name = sampleName;
        record = sampleRecord;
        return true;
    }
    bool HasView3D() const override { return view3D; }
    // Handles count up from 100, so each call gives a new one and a test can predict it.
    std::int32_t CreateEngineMaterial() override { return nextHandle++; }
    void SetEngineMaterial(std::int32_t handle, const skMaterialRecord&, const QString& name) override
    {
        // Only the handle and the name are kept; the material record itself is not.
        engineMaterials.emplace_back(handle, name);
    }
    // The tables hold what the test put into convColors and nameTables; they
    // have no file and stay unloaded.
    CConvColorTable& GetConvColorTable() override
    {
        // Refilled on each call, so a change to convColors takes effect the next time the table is
        // requested.
        convTable.Set(convColors);
        return convTable;
    }
    CDataArray& GetTextureNameTable(TextureNameTable which) override
    {
        // A table the test never set gets an empty list through operator[], and so comes back with
        // no lines.
        nameTableObjects[which].Set(nameTables[which]);
        return nameTableObjects[which];
    }
    bool GetDocumentColorUse(skDataList*& list, std::array<std::int32_t, 9>& defaults) override
    {
        // Without a document list there is no document to report, and both outputs are left alone.
        if (!documentList)
            return false;
        list = documentList;
        defaults = documentDefaults;
        return true;
    }

    // Declared first and therefore destroyed last: the folders remain until the other members are
    // gone.
    QTemporaryDir root;
    skColorArray table;
    skMaterialRecord sampleRecord{};
    std::map<QString, skMaterialRecord> samplesByFile; // by file name, before sampleRecord
    QString sampleName = QStringLiteral(u"見本");
    std::vector<std::pair<QString, std::uint32_t>> sampleLoads;
    std::vector<QString> sampleReads;
    bool view3D = false;
    std::int32_t nextHandle = 100;
    std::vector<std::pair<std::int32_t, QString>> engineMaterials;
    std::vector<ConvColorEntry> convColors;
    std::map<TextureNameTable, QStringList> nameTables;
    FakeConvColorTable convTable;
    std::map<TextureNameTable, FakeNameTable> nameTableObjects;
    // Not owned; the test that sets it must keep the list alive while the host may be asked for
    // it.
    skDataList* documentList = nullptr;
    std::array<std::int32_t, 9> documentDefaults{};
};
