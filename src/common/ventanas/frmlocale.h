#pragma once
// Aviso de configuración regional inservible para escribir importes, y el control que lo muestra
// al cargar la ventana principal.
#include <QDialog>
#include <functional>

#include "common/validacion.h"

class QLabel;
class QPushButton;

namespace rvx {

class frmLocale : public QDialog {
    Q_OBJECT
public:
    // Lo que devuelve exec(): Reintentar (también Esc) vuelve a controlar; Terminar cierra el programa.
    enum Resultado { Reintentar = QDialog::Rejected, Terminar = 2 };

    static const QString kMensaje;

    explicit frmLocale(QWidget* padre = nullptr);

private:
    void abrirConfiguracionRegional();
};

// Mientras la configuración regional no sirva muestra frmLocale y la vuelve a leer. Cuando sirve guarda
// el símbolo decimal (FijarSimboloDecimal) y devuelve true; false si el usuario eligió cerrar el programa.
bool VerificarConfiguracionRegional(QWidget* padre = nullptr);
// Igual, con otra forma de leer los símbolos (pruebas).
bool VerificarConfiguracionRegional(const std::function<SeparadoresRegionales()>& leer, QWidget* padre = nullptr);

}  // namespace rvx
