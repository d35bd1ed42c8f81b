#pragma once
// "Copias de Seguridad": las copias de la base que el programa hizo antes de cada trabajo de riesgo,
// con su fecha y su tamaño, y "&Restaurar..." para volver a una de ellas. Las reglas, en core/copias.h.
#include <QList>

#include "common/ventanas/dialogo.h"
#include "core/copias.h"

class QTableWidget;

namespace rvx {

class frmCopias : public Dialogo {
    Q_OBJECT
public:
    explicit frmCopias(QWidget* padre = nullptr);

    // Vuelve a leer la carpeta de copias.
    void cargar();
    // "&Restaurar...": pregunta nombrando la fecha de la copia elegida y la pone en lugar de la base.
    // true si se restauró.
    bool Restaurar();

private:
    QTableWidget* grilla_;
    QPushButton* restaurar_;
    QList<CopiaSeguridad> copias_;
};

}  // namespace rvx
