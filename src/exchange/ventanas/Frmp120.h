#pragma once
// "Actualizar Datos Fijos": la unidad y la carpeta del archivo de transferencia y "&Leer", que
// reemplaza las tablas de datos fijos con una barra de progreso. Las reglas, en exchange/datosfijos.h.
#include "common/ventanas/dialogo.h"

class QLabel;
class QProgressBar;

namespace rvx {

class SelectorCarpeta;

class Frmp120 : public Dialogo {
    Q_OBJECT
public:
    explicit Frmp120(QWidget* padre = nullptr);

    SelectorCarpeta* selector() const { return selector_; }
    // "&Leer". true si la actualización corrió (con o sin tablas salteadas).
    bool Leer();

protected:
    void showEvent(QShowEvent* e) override;

private:
    SelectorCarpeta* selector_;
    QProgressBar* Progreso_;
    QLabel* LblMsg_;
    bool mostrada_ = false;
};

}  // namespace rvx
