#pragma once
// An error with a legacy number, as the central error handler receives it: the runtime's
// (rt::RuntimeError) and the database layer's (dao::DaoError) alike.
#include <QString>
#include <stdexcept>
#include <utility>

namespace vtq {

class Error : public std::runtime_error {
  public:
    Error(long number_, QString description_, QString source_)
        : std::runtime_error(description_.toStdString()), number(number_), source(std::move(source_)),
          description(std::move(description_)) {}
    long number;
    QString source;
    QString description;
};

} // namespace vtq
