/*
 * Traces a field's fault together with its table's name; reading continues afterwards.
 */
#include "Scriptory/FieldReader.h"

#include "Debug/Debug.h"

void FieldReader::report(const char* key, const char* fault) const {
    dbTracef("%s field '%s' %s", m_tableName.c_str(), key, fault);
}
