#pragma once
// La salida de copias de los diálogos: cada copia va a la impresora (o al PDF de la carpeta de
// impresiones cuando no hay impresora) o a la vista previa en el momento en que llega, con el mensaje
// "Error de impresión." de imprimirInforme cuando falla.
#include "common/impresion.h"

class QWidget;

namespace rvx {

class SalidaVentana : public SalidaCopias {
public:
    SalidaVentana(bool vistaPrevia, QWidget* padre) : vistaPrevia_(vistaPrevia), padre_(padre) {}
    bool vistaPrevia() const override { return vistaPrevia_; }
    ErrorInforme copia(BaseDatos& bd, const TrabajoInforme& trabajo, const DatosCopia& datos) override;

private:
    bool vistaPrevia_;
    QWidget* padre_;
};

}  // namespace rvx
