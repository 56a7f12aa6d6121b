#!/usr/bin/python3
"""A throwaway FTP server for the tests, on 127.0.0.1 only.

Prints the port it listens on, on a line of its own, and serves until it is
killed. --corta N ends the whole server abruptly once N bytes went through a
data connection, as a link that drops in the middle of a transfer.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

import logging

opcoes = argparse.ArgumentParser()
opcoes.add_argument("--pasta", required=True)
opcoes.add_argument("--usuario", required=True)
opcoes.add_argument("--senha", required=True)
opcoes.add_argument("--corta", type=int, default=0)
args = opcoes.parse_args()

logging.basicConfig(level=logging.ERROR)


class DTPCortado(DTPHandler):
    vistos = 0

    def _conta(self, n):
        DTPCortado.vistos += n
        if args.corta and DTPCortado.vistos >= args.corta:
            os._exit(3)

    def send(self, data):
        if args.corta:
            resto = args.corta - DTPCortado.vistos
            if len(data) >= resto:
                if resto > 0:
                    self.socket.sendall(data[:resto])
                os._exit(3)
        n = super().send(data)
        DTPCortado.vistos += n or 0
        return n

    def recv(self, tamanho):
        dados = super().recv(tamanho)
        self._conta(len(dados))
        return dados


autorizador = DummyAuthorizer()
autorizador.add_user(args.usuario, args.senha, args.pasta, perm="elradfmwMT")
manipulador = FTPHandler
manipulador.authorizer = autorizador
manipulador.dtp_handler = DTPCortado
manipulador.passive_ports = None
# Every byte through DTPCortado.send, so that --corta sees the downloads too.
manipulador.use_sendfile = False

servidor = FTPServer(("127.0.0.1", 0), manipulador)
print(servidor.socket.getsockname()[1], flush=True)
sys.stdout.close()
servidor.serve_forever()
