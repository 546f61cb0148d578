#pragma once

#include "common/errors.h"

/// A failure of the cart store, with the kind of failure the callers may tell apart.
class CartStoreError : public PosError
{
public:
    enum class Kind {
        /// SQLite refused a statement or the file could not be opened.
        Sqlite,
        /// An insert or update lacked a required column; the text names each such field.
        InvalidData,
        /// A text that should hold a number does not.
        Format,
        /// A JSON value is missing or of the wrong kind for its field.
        Type,
    };

    CartStoreError(Kind kind, QString text) : PosError(std::move(text)), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
