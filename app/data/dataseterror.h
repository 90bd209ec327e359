#pragma once

#include "erro.h"

class QSqlError;

// A dataset operation that failed: a write the database refused, a statement that did not
// run, a text that is not a value of its field. message() is the text to show the user,
// the database's own where it comes from the database.
class DatasetError : public Erro
{
public:
    using Erro::Erro;
};

// The database's own text of an error, made plain where it can be (a character the
// database cannot store).
QString databaseMessage(const QSqlError &error);
