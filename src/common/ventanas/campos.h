#pragma once
// Comportamiento común de los campos de entrada de todas las ventanas: selección al entrar, valores
// en campos con máscara, aviso de campo con error y filtro de teclas de importes.
#include <QObject>
#include <QString>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace rvx {

// Selecciona todo el texto del campo (al entrar en él).
void SeleccionarTexto(QLineEdit* campo);
// Selecciona desde el principio hasta el largo máximo del campo.
void SeleccionarHastaLargo(QLineEdit* campo);

// Muestra un valor en un campo con máscara sin que la máscara lo rechace: se quita, se pone el texto y
// se vuelve a poner.
void AsignarTextoMascara(QLineEdit* campo, const QString& texto);

// Lleva el foco al primer control del contenedor que lo acepta con el tabulador.
void EnfocarPrimerCampo(QWidget* contenedor);

// Lo que se escribe en el campo queda en mayúsculas (nombres y razones sociales).
void SoloMayusculas(QLineEdit* campo);

// Pinta el fondo del campo de rojo dos veces (0,1 s rojo, 0,1 s su color) y le da el foco.
// Mientras espera se siguen procesando los eventos (repintado); lo que escribe el usuario queda en
// cola hasta el final. Si el campo desaparece en el medio, termina sin decir nada.
void SenalarError(QWidget* campo);

// Campos de importe con formato "#,##0.00" (los importes de las declaraciones y volantes): al entrar
// se ve el número sin separador de miles, para escribirlo; al salir, lo que no es un número queda en 0
// y se muestra con formato, en rojo si es negativo. Devuelve el valor.
void MostrarImportePlano(QLineEdit* campo);
double FormatearImporte(QLineEdit* campo);
// El valor de un campo de importe (con formato o sin él); 0 si no es un número.
double ValorImporte(const QLineEdit* campo);
// Muestra el importe con formato en un campo o un rótulo, en rojo si es negativo.
void MostrarImporte(QWidget* control, double valor);
void PintarSigno(QWidget* control, double valor);

// Enter hace de Tab en los diálogos: pasa al control siguiente, o aprieta el botón que tiene el foco.
// Devuelve true si la tecla era Enter y quedó atendida.
bool EnterComoTab(QWidget* dialogo, QKeyEvent* e);

// Filtro de teclas de los campos de importe y tasa (FiltrarTeclaDecimal): solo dígitos, Backspace y
// un separador decimal; la tecla "." y la del símbolo decimal del usuario lo escriben. Las teclas sin carácter
// (flechas, Supr, Tab, Enter, Esc) y los atajos con Ctrl o Alt pasan sin tocar.
class FiltroTeclaDecimal : public QObject {
    Q_OBJECT
public:
    // Lo instala en el campo; el filtro queda como hijo del campo y se destruye con él.
    // conSigno: también un "-" al principio (importes que pueden ser negativos).
    static FiltroTeclaDecimal* instalar(QLineEdit* campo, bool conSigno = false);

    explicit FiltroTeclaDecimal(QObject* padre = nullptr, bool conSigno = false);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool reenviando_ = false;
    bool conSigno_ = false;
};

}  // namespace rvx
