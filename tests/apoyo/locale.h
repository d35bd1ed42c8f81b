#pragma once
// Formato regional fijado mientras dura el ámbito: los importes se prueban con coma y con punto
// decimal.
#include <QLocale>

namespace prueba {

class Locale {
public:
    explicit Locale(const QLocale& l) : antes_(QLocale()) { QLocale::setDefault(l); }
    ~Locale() { QLocale::setDefault(antes_); }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

private:
    QLocale antes_;
};

}  // namespace prueba
