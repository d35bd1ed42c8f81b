#pragma once
// Fechas escritas por el usuario como "DD/MM/AAAA" en un campo que puede quedar vacío (la máscara
// deja "  /  /    " cuando no se escribió nada).
#include <QDate>
#include <QString>
#include <optional>

namespace rvx {

// true si el texto no tiene ninguna cifra, o si es una fecha del calendario "DD/MM/AAAA".
bool FechaValidaOVacia(const QString& texto);

// La fecha del texto; vacío si no tiene cifras o no es una fecha del calendario.
std::optional<QDate> LeerFecha(const QString& texto);

// La fecha como se escribe en el campo; una fecha nula, el campo vacío.
QString TextoFecha(const QDate& fecha);

}  // namespace rvx
