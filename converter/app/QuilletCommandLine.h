// Quillet's command line:
//   Quillet [scene.m3d [owner window [preview argument]]] [/LocalOut] [/REG key] [/APP name]
//           [/AUTHOR text] [/TYPE n] [/DELETE] [/TITLE text] [/DIR degrees]
// Keywords match with "-", "/" or no leading character, in any case; a value keyword takes the
// next argument as it stands, and one that comes last is skipped. An argument with a "/" after
// its leading one is a path, not a switch.
#pragma once

#include <QString>
#include <QStringList>

class skCommandLineInfo {
public:
    // What the shell asked for: the standard switches and the last-argument rule.
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };

    virtual ~skCommandLineInfo() = default;

    // One argument that is no keyword (without its "-" or "/" when it is a flag).
    void ParseParam(const QString& param, bool flag, bool last);
    // Reads the arguments after the program's name, left to right.
    void Parse(const QStringList& arguments);

    QString m_strFileName;
    ShellCommand m_nShellCommand = FileNew;
    QString m_strPrinterName, m_strDriverName, m_strPortName;

    int ownerWindow = 0;
    int LocalOut = 0;
    QString registryKey;
    QString applicationName;
    QString author;
    QString iconFile;
    QString title;
    int applicationType = 0;
    bool deleteScene = false;
    QString previewArgument;
    double northDirection = 0;

private:
    void ParseParamFlag(const QString& param);
    void ParseParamNotFlag(const QString& param);
};
