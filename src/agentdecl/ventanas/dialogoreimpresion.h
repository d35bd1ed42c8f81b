#pragma once
// Lo común de los dos diálogos que reimprimen un formulario guardado (frmp310, la declaración jurada;
// frmP380, el volante de pago): C.U.I.T. con su selector, nombre, año y mes, los botones "Imprimir",
// "&Vista Previa", "Ayuda" y "Salir" a la derecha y la barra de estado. Cada uno decide qué se hace al
// salir de los campos y cómo imprime: ninguno imprime por sí mismo, los dos mueven una ventana oculta
// del formulario.
#include "common/ventanas/dialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace rvx {

class DialogoReimpresion : public Dialogo {
    Q_OBJECT
protected:
    DialogoReimpresion(const QString& nombre, const QString& titulo, int temaAyuda, QWidget* padre);

    // Lo propio de cada diálogo.
    virtual void cuitCambiado() = 0;                    // el texto del C.U.I.T. cambió
    virtual void salirCuit() = 0;                       // se deja el C.U.I.T. (no hacia Salir o Ayuda)
    virtual void despuesDelSelector() = 0;              // volvió el selector con un contribuyente
    virtual void salirPeriodo(QLineEdit* campo) = 0;    // se deja el año o el mes
    virtual void imprimir(bool vistaPrevia) = 0;        // año y mes son números

    // Los once dígitos escritos (vacío si no hay ninguno).
    QString digitosCuit() const;
    // Año y mes escritos como números (lo que piden "Imprimir" y "&Vista Previa").
    bool periodoNumerico() const;
    // "C.U.I.T. Inválido." con el campo señalado, si el C.U.I.T. escrito no es válido.
    bool cuitValidoOAvisar();
    void estado(const QString& texto);

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

    QLineEdit* MECuit_ = nullptr;
    QLabel* lblRazon_ = nullptr;
    QLineEdit* mskAno_ = nullptr;
    QLineEdit* mskMes_ = nullptr;

private:
    void armar();
    void selectorContribuyentes();
    void tomarSelector();

    QPushButton* cmdSeleccionar_ = nullptr;
    QStatusBar* sbr310_ = nullptr;
    bool mostrada_ = false;
};

}  // namespace rvx
