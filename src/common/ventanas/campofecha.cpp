/*
 * Masked date field: reads parse through LeerFecha, validity goes through FechaValidaOVacia, and
 * writes pass TextoFecha through AsignarTextoMascara.
 */
#include "common/ventanas/campofecha.h"

#include "common/fechas.h"
#include "common/ventanas/armado.h"
#include "common/ventanas/campos.h"

namespace rvx {

CampoFecha::CampoFecha(QWidget* padre, const char* nombre) : QLineEdit(padre) {
    if (nombre) setObjectName(QString::fromLatin1(nombre));
    setInputMask(QStringLiteral("99/99/9999"));
    setFixedWidth(std::max(AnchoPara(this, 11), fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16));
}

QDate CampoFecha::fecha() const { return LeerFecha(text()).value_or(QDate()); }

void CampoFecha::setFecha(const QDate& fecha) { AsignarTextoMascara(this, TextoFecha(fecha)); }

// Empty only when no date parses and the text still passes FechaValidaOVacia, so a mistyped date
// is neither empty nor valid.
bool CampoFecha::vacio() const { return !LeerFecha(text()) && FechaValidaOVacia(text()); }

bool CampoFecha::valida() const { return FechaValidaOVacia(text()); }

}  // namespace rvx
