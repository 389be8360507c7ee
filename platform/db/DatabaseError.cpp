/*
 * Gives what() a UTF-8 copy of the message beside the QString.
 */
#include "DatabaseError.h"

namespace db {

DatabaseError::DatabaseError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text)
{}

} // namespace db
