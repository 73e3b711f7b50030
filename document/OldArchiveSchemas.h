// The archive schemas a save in the oldest layout format (version 18) writes under, for as
// long as the scope lives: the model classes at 18, and the classes whose fields in that
// format are those of an older schema of theirs at that schema, so that every object is
// written exactly as the reader of the schema it carries takes it.
#pragma once

#include "platform/classlib/SchemaOverride.h"

class OldArchiveSchemas
{
public:
    OldArchiveSchemas();
    OldArchiveSchemas(const OldArchiveSchemas&) = delete;
    OldArchiveSchemas& operator=(const OldArchiveSchemas&) = delete;

private:
    platform::classlib::SchemaOverride m_models;
    platform::classlib::SchemaOverride m_doors;
    platform::classlib::SchemaOverride m_partMasters;
    platform::classlib::SchemaOverride m_viewPoints;
};
