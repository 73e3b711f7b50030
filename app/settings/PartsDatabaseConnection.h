// Opens the parts database at start-up when the parts-database switch is on and the options name
// an ODBC connection; the database search offers its page only while the connection is open.
#pragma once

#include <QString>

struct AppSettings;

// The base query: the stored record query, else every record of the named table with the stored
// WHERE clause. Empty when the settings name neither.
QString PartsDatabaseBaseQuery(const AppSettings& settings);

// Opens the connection when the settings ask for one; otherwise closes it. Answers the reason
// when a connection was asked for and could not be opened, else an empty text.
QString OpenPartsDatabase(const AppSettings& settings);
