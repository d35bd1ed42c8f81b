#pragma once
// Órdenes sin ventana: "rvx-varno ORDEN [--carpeta DIR]". Cada una es una clase; un registro las reúne.
#include <QStringList>
#include <QTextStream>
#include <map>
#include <memory>

namespace rvx {

class Comando {
public:
    virtual ~Comando() = default;
    virtual QString nombre() const = 0;
    virtual QString ayuda() const = 0;
    // 0 bien, 1 falló, 2 uso incorrecto.
    virtual int ejecutar(const QStringList& argumentos, QTextStream& salida, QTextStream& error) = 0;

protected:
    // Valor de "--opcion VALOR"; vacío si no está.
    static QString opcion(const QStringList& argumentos, const QString& nombre);
};

// Orden que trabaja sobre la base de trabajo de --carpeta DIR (o de "Path" del perfil): deja el estado
// compartido apuntando a ella antes de llamar a "trabajar".
class ComandoConBase : public Comando {
public:
    int ejecutar(const QStringList& argumentos, QTextStream& salida, QTextStream& error) override;

protected:
    virtual bool abrirAntes() const { return true; }
    virtual int trabajar(const QStringList& argumentos, QTextStream& salida, QTextStream& error) = 0;
};

class RegistroComandos {
public:
    static RegistroComandos& instancia();
    void registrar(std::unique_ptr<Comando> c);
    Comando* buscar(const QString& nombre) const;
    QStringList nombres() const;

private:
    std::map<QString, std::unique_ptr<Comando>> comandos_;
};

// Punto de entrada de las órdenes: argumentos sin el nombre del programa.
int ejecutarComando(const QStringList& argumentos, QTextStream& salida, QTextStream& error);

// Registra las órdenes del núcleo (nueva-base, compactar, reparar).
void registrarComandosNucleo();

}  // namespace rvx
