#pragma once
// "Impresión Formulario  201": vuelve a imprimir la declaración jurada guardada de un contribuyente
// directo (SI2201) con sus anexos, sin abrir la ventana de la declaración: la carga oculta con el
// C.U.I.T., el año y el mes y le pide que imprima.
#include <memory>

#include "agentdecl/ventanas/dialogoreimpresion.h"

namespace rvx {

class frmp210;

class frmp310 : public DialogoReimpresion {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 44;

    explicit frmp310(QWidget* padre = nullptr);
    ~frmp310() override;

    // La ventana de la declaración que imprime (nunca se muestra).
    frmp210* ventanaDeclaracion() const { return oculto_.get(); }

protected:
    void cuitCambiado() override;
    void salirCuit() override;
    void despuesDelSelector() override;
    void salirPeriodo(QLineEdit* campo) override;
    void imprimir(bool vistaPrevia) override;

private:
    void cargar();

    std::unique_ptr<frmp210> oculto_;
};

}  // namespace rvx
