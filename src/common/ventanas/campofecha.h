#pragma once
// Campo de fecha que puede quedar vacío: "DD/MM/AAAA" con máscara, para todos los diálogos con
// fechas. Las reglas (qué texto es una fecha) están en common/fechas.h.
#include <QDate>
#include <QLineEdit>

namespace rvx {

class CampoFecha : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoFecha(QWidget* padre = nullptr, const char* nombre = nullptr);

    // La fecha escrita; nula si el campo está vacío o lo escrito no es una fecha.
    QDate fecha() const;
    // Una fecha nula deja el campo vacío.
    void setFecha(const QDate& fecha);
    bool vacio() const;
    // Vacío, o una fecha del calendario.
    bool valida() const;
};

}  // namespace rvx
